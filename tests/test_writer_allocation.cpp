// Writing result rows and free-format lines allocates nothing once a unit's
// line buffer and the row of the per-layer output have grown: the global
// allocation functions of this test binary count while the rows are written.
// (Under the address sanitizer, which brings allocation functions of its
// own, the count is left out.)
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "FIO.h"
#include "LAYERPRINTOUT.h"
#include "TestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUILDER_COUNT_ALLOCATIONS 0
#else
#define QUILDER_COUNT_ALLOCATIONS 1

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (counting) ++allocations;
  if (void* p = std::malloc(n > 0 ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

using testsupport::ScriptedConsole;

class WriterAllocations : public testsupport::TempDirTest {};

TEST_F(WriterAllocations, NoneForARowOnceTheBuffersHaveGrown) {
#if !QUILDER_COUNT_ALLOCATIONS
  GTEST_SKIP() << "allocations are not counted under the address sanitizer";
#else
  ScriptedConsole c;
  ASSERT_EQ(FIO::openUnit(c.rt, 30, "layer.txt", "unknown", "write", "asis"), 0);
  ASSERT_EQ(FIO::openUnit(c.rt, 31, "month.txt", "unknown", "write", "asis"), 0);
  LAYERPRINTOUT::State st;
  LAYERPRINTOUT::CHOOSEOUTPUT(c.rt, st);
  SoilLayer layer;
  layer.EBc = 0.21;
  layer.H = 5.2e-5;
  layer.Bc = 1.3e-4;
  layer.SO4 = 4.4e-5;
  layer.al = {1e-9, 2.5e-7, 3.1e-6};
  layer.weathElement = {1e-6, 2e-6, 3e-7, 4e-7, 0.0, 1e-5, 1e-9};
  layer.doc = 12.5;
  // A monthly row longer than its layout, so that it goes on in a second line.
  std::vector<FIO::Item> row{1990.0833};
  for (int k = 0; k < 60; ++k) {
    row.emplace_back("\t");
    row.emplace_back(k % 3 == 0 ? 1.5e-7 * k : 12.25 * k);
  }
  const FIO::Format layout("(F10.4,50(A1,G12.4))");
  const auto writeRows = [&](int k) {
    LAYERPRINTOUT::writeLayerRow(c.rt, st, 30, 1900.0 + k / 12.0, layer);
    FIO::writeFormatted(c.rt, 31, layout, row);
    FIO::freeLine(c.rt, 31, {"values", 1.5 * k, 2.5f, k, true});
  };
  writeRows(0);
  counting = true;
  for (int k = 1; k <= 50; ++k) writeRows(k);
  counting = false;
  EXPECT_EQ(allocations, 0);
  FIO::close(c.rt, 30);
  FIO::close(c.rt, 31);
  EXPECT_EQ(testsupport::readFile("layer.txt").substr(0, 16), "1900.\t0.21\t0.\t0.");
#endif
}

}  // namespace
