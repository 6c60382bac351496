#!/usr/bin/env python3
"""Yearly means of pH and base saturation of one soil layer for one scenario
combination of a Quilder run, or for two printed side by side.

    python3 examples/layer_means.py RESULTS [--runs 111 [121]] [--layer 1]
                                    [--site SITE] [--plot FILE | --no-plot]

RESULTS is a site's results folder, data/sites/SITE/results. The monthly
values come from the per-layer files SITE.resL.CODE.txt (columns "Modelled pH"
and "Modelled BS", the base saturation as a fraction). The year of each row is
taken from the same row of DOC.CODE.txt: the time stamp in the first column of
the per-layer files puts every January into the year before (January of year
Y is stamped Y-1 + 0.9945), so it cannot be used to group rows by year.

Only the standard library is needed. When matplotlib is installed the means
are also drawn into a PNG file (see --plot).
"""

import argparse
import csv
import math
import os
import re
import sys

PH = "Modelled pH"
BS = "Modelled BS"


class InputError(Exception):
    """A results folder or file that cannot be used, with the reason."""


def read_rows(path):
    """Rows of a tab-separated result file as dictionaries. The per-layer
    headers hold the micro sign as the Latin-1 byte 0xB5."""
    try:
        with open(path, encoding="latin-1", newline="") as f:
            return list(csv.DictReader(f, delimiter="\t"))
    except OSError as e:
        raise InputError(f"cannot read {path}: {e.strerror}") from None


def number(text):
    """A value of a result file, or None for a value that is no finite
    number (asterisks of a field too narrow, NaN)."""
    try:
        v = float(text.strip())
    except (AttributeError, ValueError):
        return None
    return v if math.isfinite(v) else None


def combinations(results, site, layer):
    """The sites and scenario codes that have a per-layer file of `layer`."""
    pattern = re.compile(r"^(.+)\.res" + str(layer) + r"\.(\d{3})\.txt$")
    found = {}
    try:
        names = os.listdir(results)
    except OSError as e:
        raise InputError(f"cannot read the results folder {results}: {e.strerror}") from None
    for name in names:
        m = pattern.match(name)
        if m and (site is None or m.group(1) == site):
            found.setdefault(m.group(1), set()).add(m.group(2))
    if not found:
        raise InputError(f"no per-layer files of layer {layer} in {results}")
    if len(found) > 1:
        raise InputError("results of several sites in " + results + ": choose one with --site ("
                         + ", ".join(sorted(found)) + ")")
    (site_found, codes), = found.items()
    return site_found, sorted(codes)


def yearly_means(results, site, code, layer):
    """{year: (mean pH, mean base saturation)} of one combination."""
    res_path = os.path.join(results, f"{site}.res{layer}.{code}.txt")
    doc_path = os.path.join(results, f"DOC.{code}.txt")
    res = read_rows(res_path)
    doc = read_rows(doc_path)
    if len(res) != len(doc):
        raise InputError(f"{res_path} has {len(res)} rows but {doc_path} has {len(doc)}")
    for path, rows, column in ((res_path, res, PH), (res_path, res, BS), (doc_path, doc, "Year")):
        if rows and column not in rows[0]:
            raise InputError(f"{path} has no column \"{column}\"")
    sums = {}
    for r, d in zip(res, doc):
        year = int(d["Year"])
        s = sums.setdefault(year, [0.0, 0, 0.0, 0])
        for k, column in ((0, PH), (2, BS)):
            v = number(r[column])
            if v is not None:
                s[k] += v
                s[k + 1] += 1
    return {y: (s[0] / s[1] if s[1] else None, s[2] / s[3] if s[3] else None) for y, s in sums.items()}


def cell(v, decimals):
    return f"{v:8.{decimals}f}" if v is not None else f"{'-':>8}"


def table(site, layer, runs, means):
    """The printed lines: a title, a heading and one line per year, with a
    column of pH and one of base saturation for each run."""
    title = f"run {runs[0]}" if len(runs) == 1 else f"runs {runs[0]} and {runs[1]}"
    lines = [f"{site}, layer {layer}: yearly means of the monthly values, {title}",
             f"{'year':>4}  " + "".join(f"{'pH ' + c:>8}" for c in runs) + "  "
             + "".join(f"{'BS ' + c:>8}" for c in runs)]
    for year in sorted(set().union(*(means[c] for c in runs))):
        values = [means[c].get(year, (None, None)) for c in runs]
        lines.append(f"{year:>4}  " + "".join(cell(ph, 3) for ph, _ in values) + "  "
                     + "".join(cell(bs, 4) for _, bs in values))
    return lines


def plot(path, site, layer, runs, means):
    """Draw the means into `path`; False when matplotlib is not installed."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        return False
    fig, (top, bottom) = plt.subplots(2, 1, sharex=True, figsize=(8, 6))
    for code in runs:
        years = sorted(means[code])
        top.plot(years, [means[code][y][0] for y in years], label=code)
        bottom.plot(years, [means[code][y][1] for y in years], label=code)
    top.set_ylabel("pH")
    bottom.set_ylabel("base saturation (fraction)")
    bottom.set_xlabel("year")
    top.set_title(f"{site}, layer {layer}: yearly means")
    top.legend()
    fig.savefig(path)
    plt.close(fig)
    return True


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("results", help="the site's results folder, data/sites/SITE/results")
    p.add_argument("--runs", nargs="+", metavar="CODE",
                   help="one or two scenario codes (default: the first two found, or the only one)")
    p.add_argument("--layer", type=int, default=1, help="soil layer, 1 for the top layer (default 1)")
    p.add_argument("--site", help="site name, when the folder holds several sites")
    p.add_argument("--plot", metavar="FILE",
                   help="PNG file of the plot (default SITE_layerL_A_B.png, or SITE_layerL_A.png for one run)")
    p.add_argument("--no-plot", action="store_true", help="draw nothing, even with matplotlib")
    args = p.parse_args(argv)
    try:
        site, codes = combinations(args.results, args.site, args.layer)
        runs = args.runs or codes[:2]
        if len(runs) > 2:
            raise InputError(f"{len(runs)} scenario codes given; the table holds one or two")
        for code in runs:
            if code not in codes:
                raise InputError(f"no results of combination {code} for layer {args.layer} in {args.results}")
        means = {code: yearly_means(args.results, site, code, args.layer) for code in runs}
    except InputError as e:
        print(f"layer_means.py: {e}", file=sys.stderr)
        return 1
    print("\n".join(table(site, args.layer, runs, means)))
    if not args.no_plot:
        path = args.plot or f"{site}_layer{args.layer}_" + "_".join(runs) + ".png"
        if plot(path, site, args.layer, runs, means):
            print(f"plot written to {path}")
        else:
            print("matplotlib is not installed: no plot")
    return 0


if __name__ == "__main__":
    sys.exit(main())
