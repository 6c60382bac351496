/*
 * Sets each soil layer's exchange constants from its starting state: first a Gapon selectivity for
 * every layer, then, where base cations are kept separate, the H–Al, H–Ca, H–Mg and H–K constants,
 * printed one console line per quantity. Only the first nLayers layers that the site holds are
 * touched; a negative nLayers touches none.
 */
#include "INITVARS.h"

#include <vector>

void gaponSelectivity(FIO::Runtime& rt, SoilLayer& l, int layer) {
  // Example: H=0.001, EBc=0.5, Bc=0.0005 gives 2.5e-7 / 1.25e-4 = 0.002. EBc of 1 or Bc of 0 makes
  // this zero, and the layer keeps its earlier selectivity.
  const double denominator = (1.0 - l.EBc) * (1.0 - l.EBc) * l.Bc;
  if (denominator == 0.0) {
    FIO::say(rt, {"No selectivity coefficient follows for layer", layer, "with EBc", l.EBc, "and Bc", l.Bc});
    FIO::say(rt, {"the layer keeps", l.bcSelectivity});
    return;
  }
  l.bcSelectivity = l.H * l.H * l.EBc * l.EBc / denominator;
}

namespace {

/// The exchange constants of separate base cations, layer by layer.
void separateExchange(FIO::Runtime& rt, const WQ::WaterChemistryState& wc, SoilLayer& l) {
  bool CalcAncOk = false;
  // Fills the layer's aluminium and organic anion values from H, pCO2 and doc; al[2] is printed
  // later as Al3+.
  WQ::CALCANC(rt, wc, l.H, l.pCO2, l.doc, true, l.alSolubility, l.altot, l.al, l.organicAnion, CalcAncOk);
  l.kH_Al = 1.0;
  // With kH_Al at 1, the non-base fraction splits between EH and EAl as H to 1. Example: H=0.001,
  // EBc=0.5 gives EH≈0.0004995 and EAl≈0.4995.
  l.EH = (1.0 - l.EBc) / (l.kH_Al / l.H + 1.0);
  l.EAl = l.EH * l.kH_Al / l.H;
  l.kH_Ca = l.H * l.ECa / l.EH;
  l.kH_Mg = l.H * l.EMg / l.EH;
  l.kH_K = (l.H / l.K) * l.EK / l.EH;
}

/// One console line: the label and the value of every layer.
void showLayers(FIO::Runtime& rt, const char* label, const std::vector<SoilLayer>& layers, std::size_t n,
                double (*value)(const SoilLayer&)) {
  std::vector<FIO::Item> items{FIO::Item(label)};
  for (std::size_t i = 0; i < n; ++i) items.emplace_back(value(layers[i]));
  FIO::freeLine(rt, FIO::CONSOLE, items);
}

}  // namespace

void INITVARS(FIO::Runtime& rt, const WQ::WaterChemistryState& wc, const GeneralData& general, SiteRecord& site) {
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(general.nLayers, 0)), site.layers.size());
  for (std::size_t i = 0; i < n; ++i) gaponSelectivity(rt, site.layers[i], static_cast<int>(i + 1));
  if (general.lumpBaseCations) {
    // Lumped cations leave no separate fractions, so no separate constants are computed and
    // nothing is printed.
    for (std::size_t i = 0; i < n; ++i) site.layers[i].ECa = site.layers[i].EMg = site.layers[i].EK = 0.0;
    return;
  }
  for (std::size_t i = 0; i < n; ++i) separateExchange(rt, wc, site.layers[i]);
  const std::vector<SoilLayer>& L = site.layers;
  showLayers(rt, "kH_Ca", L, n, [](const SoilLayer& l) { return l.kH_Ca; });
  showLayers(rt, "kH_Mg", L, n, [](const SoilLayer& l) { return l.kH_Mg; });
  showLayers(rt, "kH_K", L, n, [](const SoilLayer& l) { return l.kH_K; });
  showLayers(rt, "kH_Al", L, n, [](const SoilLayer& l) { return l.kH_Al; });
  showLayers(rt, "ECa", L, n, [](const SoilLayer& l) { return l.ECa; });
  showLayers(rt, "EMg", L, n, [](const SoilLayer& l) { return l.EMg; });
  showLayers(rt, "EK", L, n, [](const SoilLayer& l) { return l.EK; });
  showLayers(rt, "Ca", L, n, [](const SoilLayer& l) { return l.Ca; });
  showLayers(rt, "Mg", L, n, [](const SoilLayer& l) { return l.Mg; });
  showLayers(rt, "K", L, n, [](const SoilLayer& l) { return l.K; });
  showLayers(rt, "H", L, n, [](const SoilLayer& l) { return l.H; });
  showLayers(rt, "Al3+", L, n, [](const SoilLayer& l) { return l.al[2]; });
}
