// The bundle package reader: a package it accepts has entries wholly inside the file,
// with valid unique paths, and written again from those entries reads back the same;
// a package it refuses says why.
#include <set>
#include <vector>

#include "engine/storage/BundlePackage.h"
#include "fuzz/FuzzTarget.h"

GL_FUZZ_TARGET(BundlePackageFuzz) {
  using engine::BundleEntry;
  using engine::BundlePackage;
  std::string error;
  // An empty optional is the refusal. The error text is looked at only then, so an accepted
  // package is judged by its entries alone.
  const std::optional<BundlePackage> package = BundlePackage::Read({data.begin(), data.end()}, &error);
  if (!package) {
    FUZZ_CHECK(!error.empty(), "a refused package without a reason");
    return;
  }
  std::vector<BundleEntry> entries;
  std::set<std::string> paths;
  for (const auto& entry : package->Entries()) {
    std::string why;
    FUZZ_CHECK(BundlePackage::IsValidEntryPath(entry.path, &why), "an accepted entry path is not valid: " + why);
    // A set's insert returns false in second when the value is already there, so the second of two
    // entries named "a" fails here.
    FUZZ_CHECK(paths.insert(entry.path).second, "two entries of one path");
    // The offset is tested first so that the subtraction cannot wrap. In a file of 100 bytes, an
    // entry at 90 with size 20 fails because 20 is more than the 10 left.
    FUZZ_CHECK(entry.offset <= data.size() && entry.size <= data.size() - entry.offset, "an entry outside the file");
    const auto bytes = package->Bytes(entry);
    FUZZ_CHECK(bytes.size() == entry.size, "an entry's bytes are not its size");
    FUZZ_CHECK(entry.kind != engine::BundleEntryKind::Scene || !BundlePackage::SceneNameOf(entry.path).empty(),
               "a scene entry without a scene name");
    // The kind, path and bytes are carried over but not the offset, so the writer has to lay the
    // file out by itself.
    entries.push_back({entry.kind, entry.path, {bytes.begin(), bytes.end()}});
  }
  const auto written = BundlePackage::Write(entries, &error);
  FUZZ_CHECK(written.has_value(), "the entries of an accepted package cannot be written: " + error);
  const auto reread = BundlePackage::Read(*written, &error);
  FUZZ_CHECK(reread.has_value(), "a written package does not read back: " + error);
  // The counts must match before the loop, which uses one index for both lists.
  FUZZ_CHECK(reread->Entries().size() == entries.size(), "a written package reads back other entries");
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& entry = reread->Entries()[i];
    const auto bytes = reread->Bytes(entry);
    // Order counts too: entry i must come back as entry i. The four-iterator form of std::equal
    // also compares lengths, so a shorter or longer run of bytes fails.
    FUZZ_CHECK(entry.kind == entries[i].kind && entry.path == entries[i].path &&
                   std::equal(bytes.begin(), bytes.end(), entries[i].bytes.begin(), entries[i].bytes.end()),
               "a written package reads back other entries");
  }
  // The writer's layout is its own fixed point.
  FUZZ_CHECK(std::equal(reread->FileBytes().begin(), reread->FileBytes().end(), written->begin(), written->end()),
             "a written package keeps other bytes");
}
