/*
 * Checks a typed key/value store backed by one SQLite file, through its static interface. Tests
 * change values in memory, make them durable with Save or Close, then drop the process state with
 * Statics::ResetAll and open the file again to see what reached the disk. Samples, Put and
 * ExpectStored form a shared round trip for that. A second group builds damaged or foreign files
 * and expects them to be moved aside and replaced. The last test forks a child and kills it in the
 * middle of saving.
 */
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "StorageTestSupport.h"
#include "engine/base/Statics.h"

namespace {

using engine::Prefs;
namespace fs = std::filesystem;

// Prefs is static state, so a reset on both sides keeps one test's values and open file out of the
// next. TearDown runs before the members are destroyed, so the store is reset while dir still
// exists.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Statics::ResetAll(); }
  void TearDown() override { engine::Statics::ResetAll(); }

  // What a process that dies now and starts again sees.
  void CrashAndReopen() {
    // ResetAll stands in for the crash: it drops the values in memory without saving them, so what
    // Open then loads came from the file.
    engine::Statics::ResetAll();
    Prefs::Open(path);
  }

  // Must stay declared before path, whose initialiser uses it.
  storage_test::ScratchDir dir;
  std::string path = dir / "prefs.sqlite";
};

using Stored = std::variant<int, float, std::string>;
// One key with its value; the alternative the variant holds decides which setter and getter apply.
struct Entry {
  std::string key;
  Stored value;
};

// The variant holds one alternative at a time, so one of the three setters runs.
void Put(const Entry& e) {
  if (auto* i = std::get_if<int>(&e.value)) Prefs::SetInt(e.key, *i);
  if (auto* f = std::get_if<float>(&e.value)) Prefs::SetFloat(e.key, *f);
  if (auto* s = std::get_if<std::string>(&e.value)) Prefs::SetString(e.key, *s);
}

// The value reads back exactly, and only through its own type.
void ExpectStored(const Entry& e) {
  SCOPED_TRACE("key \"" + e.key + "\"");
  EXPECT_TRUE(Prefs::HasKey(e.key));
  // Like 12345 and -7.5f below, a default that no expected value equals. Getting it back proves
  // that the getter refused the stored type and did not convert it: for an int 2, GetFloat must
  // answer -7.5 and not 2.0.
  const std::string noString = "\x01none";
  if (auto* i = std::get_if<int>(&e.value)) {
    EXPECT_EQ(Prefs::GetInt(e.key, 12345), *i);
    EXPECT_EQ(Prefs::GetFloat(e.key, -7.5f), -7.5f);
    EXPECT_EQ(Prefs::GetString(e.key, noString), noString);
  } else if (auto* f = std::get_if<float>(&e.value)) {
    float got = Prefs::GetFloat(e.key, -7.5f);
    // NaN compares unequal even to itself, so EXPECT_EQ could not pass here.
    if (std::isnan(*f)) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      EXPECT_EQ(got, *f);
      // -0.0f == 0.0f holds, so a lost sign on zero shows only through the sign bit.
      EXPECT_EQ(std::signbit(got), std::signbit(*f));
    }
    EXPECT_EQ(Prefs::GetInt(e.key, 12345), 12345);
    EXPECT_EQ(Prefs::GetString(e.key, noString), noString);
  } else {
    EXPECT_EQ(Prefs::GetString(e.key, noString), std::get<std::string>(e.value));
    EXPECT_EQ(Prefs::GetInt(e.key, 12345), 12345);
    EXPECT_EQ(Prefs::GetFloat(e.key, -7.5f), -7.5f);
  }
}

// Values at the edges of each type, and keys and texts that break careless storage: SQL quoting,
// an empty key, non-ASCII keys. The explicit lengths matter: std::string("a\0b\0", 4) keeps four
// bytes, where the plain literal would stop after "a". Keys must stay distinct, because the tests
// put all entries first and check them afterwards.
std::vector<Entry> Samples() {
  return {
      {"LANGUAGE", 2},
      {"zero", 0},
      {"min", std::numeric_limits<int>::min()},
      {"max", std::numeric_limits<int>::max()},
      {"volume", 0.75f},
      {"negativeZero", -0.0f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"huge", std::numeric_limits<float>::max()},
      {"infinite", -std::numeric_limits<float>::infinity()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"empty", std::string()},
      {"default_storage_configs", std::string(R"({"offers":{"version":"3","config":{}}})")},
      {"UserCountryColorRU", std::string("Цвет ✓ 色")},
      {"withNul", std::string("a\0b\0", 4)},
      {"notUtf8", std::string("\xff\xfe\x80", 3)},
      {"long", std::string(200000, 'x')},
      {"quote'); DROP TABLE prefs; --", std::string("'); DELETE FROM prefs; --")},
      {"", std::string("empty key")},
      {"ключ", 7},
  };
}

TEST_F(PrefsTest, TypedValuesSurviveCloseAndOpen) {
  Prefs::Open(path);
  for (const auto& e : Samples()) Put(e);
  for (const auto& e : Samples()) ExpectStored(e);  // in memory, before any save
  // No Save comes before this, so the values found after the reopen show that Close writes pending
  // changes itself.
  Prefs::Close();
  for (const auto& e : Samples()) ExpectStored(e);  // Close keeps memory

  CrashAndReopen();
  for (const auto& e : Samples()) ExpectStored(e);
  EXPECT_FALSE(Prefs::HasKey("never set"));
  // Without a default argument a missing key reads as 0, 0.0f or the empty string.
  EXPECT_EQ(Prefs::GetInt("never set"), 0);
  EXPECT_EQ(Prefs::GetFloat("never set"), 0.0f);
  EXPECT_EQ(Prefs::GetString("never set"), "");
}

TEST_F(PrefsTest, SettingAnotherTypeReplacesTheValueAndItsType) {
  Prefs::Open(path);
  Prefs::SetInt("k", 5);
  // Puts the int in the file first, so the later save has to replace a stored row of another type
  // and not just add a new one.
  Prefs::Save();
  Prefs::SetString("k", "five");
  ExpectStored({"k", std::string("five")});
  Prefs::Save();
  CrashAndReopen();
  ExpectStored({"k", std::string("five")});
  Prefs::SetFloat("k", 5.5f);
  // The float goes out through Close, the string before it through Save, so both ways of writing
  // are covered for a type change.
  Prefs::Close();
  CrashAndReopen();
  ExpectStored({"k", 5.5f});
}

TEST_F(PrefsTest, DeletesReachTheFileOnlyThroughSave) {
  Prefs::Open(path);
  for (const char* key : {"a", "b", "c"}) Prefs::SetInt(key, 1);
  Prefs::Save();

  // "a" is already in the file, so the next save has to remove its row; dropping it from memory
  // alone would bring it back on reopen.
  Prefs::DeleteKey("a");
  EXPECT_FALSE(Prefs::HasKey("a"));
  Prefs::DeleteKey("missing");  // nothing to do
  Prefs::SetInt("b", 2);
  Prefs::DeleteKey("b");        // set then deleted before the save: gone
  Prefs::Save();
  CrashAndReopen();
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_EQ(Prefs::GetInt("c"), 1);

  Prefs::DeleteAll();
  Prefs::SetInt("after", 3);  // a key set after DeleteAll belongs to the same save
  EXPECT_FALSE(Prefs::HasKey("c"));
  // Drops both the pending DeleteAll and the pending "after": the file still holds only c = 1 from
  // the earlier save.
  CrashAndReopen();
  EXPECT_TRUE(Prefs::HasKey("c"));  // DeleteAll was not saved
  EXPECT_FALSE(Prefs::HasKey("after"));

  // The same two steps again, now saved: the clearing must be applied before the new key, or
  // "after" would be wiped with the rest.
  Prefs::DeleteAll();
  Prefs::SetInt("after", 3);
  Prefs::Save();
  CrashAndReopen();
  EXPECT_FALSE(Prefs::HasKey("c"));
  EXPECT_EQ(Prefs::GetInt("after"), 3);
}

TEST_F(PrefsTest, UnsavedChangesAreLostOnCrashAndSavedOnesKept) {
  Prefs::Open(path);
  Prefs::SetInt("visited", 1);
  Prefs::SetString("notes", "first");
  Prefs::Save();
  // Overwrites, a new key and a delete, all left unsaved. "visited" is both set to 0 and deleted,
  // yet must come back as the saved 1.
  Prefs::SetInt("visited", 0);
  Prefs::SetString("notes", "second");
  Prefs::SetInt("new", 1);
  Prefs::DeleteKey("visited");
  CrashAndReopen();
  EXPECT_EQ(Prefs::GetInt("visited"), 1);
  EXPECT_EQ(Prefs::GetString("notes"), "first");
  EXPECT_FALSE(Prefs::HasKey("new"));
}

TEST_F(PrefsTest, WithoutOpenPreferencesAreMemoryOnly) {
  Prefs::SetInt("x", 4);
  // With no file open, Save must neither create one nor lose the value in memory.
  Prefs::Save();
  EXPECT_EQ(Prefs::GetInt("x"), 4);
  EXPECT_FALSE(fs::exists(path));
  Prefs::Open(path);  // the stored state replaces memory
  EXPECT_FALSE(Prefs::HasKey("x"));
}

TEST_F(PrefsTest, FailedSaveKeepsChangesPendingForTheNextSave) {
  Prefs::Open(path);
  Prefs::SetInt("x", 1);
  Prefs::Save();

  // Another connection holds the write lock for longer than a save waits.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // An exclusive transaction keeps other connections from writing until the ROLLBACK below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  Prefs::SetInt("x", 2);
  {
    storage_test::ErrorLog errors;
    Prefs::Save();
    EXPECT_TRUE(errors.Contains("Prefs: could not save")) << ::testing::PrintToString(errors.errors);
  }
  // Must come before the next Save, which would otherwise meet the same lock.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Nothing is set again since the failure, so reading 2 after the reopen proves that the failed
  // save left the change pending. Had it been marked as saved, the file would still say 1.
  Prefs::Save();
  CrashAndReopen();
  EXPECT_EQ(Prefs::GetInt("x"), 2);
}

// --- Bad files -----------------------------------------------------------------------

std::string Garbage() { return std::string("this is not a database\n") + std::string(5000, '\xA5'); }

// A valid database whose table has the expected name but other columns, so the table name alone
// must not be enough to accept it. A failed ASSERT in these helpers returns from the helper only;
// the calling test runs on.
void MakeForeignDatabase(const std::string& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', x'00');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// A preferences file that a store (an older one, or a tampered file) made with `schema`
// in place of its own, holding one of each type.
void MakeStoreWithSchema(const std::string& file, const char* schema) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // The second column is the type code: 1 int, 2 float, 3 text. The values go in by position, so
  // `schema` must declare three columns in this order.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES('a', 1, 5), ('b', 2, 0.5), ('c', 3, 'x')", nullptr, nullptr,
                         nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A real preferences file whose middle pages are overwritten.
void MakeDamagedDatabase(const std::string& file) {
  Prefs::Open(file);
  // 400 texts of 200 bytes make at least 80,000 bytes, well beyond the region overwritten below.
  for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
  Prefs::Close();
  // Lets go of the store before the file is changed behind its back.
  engine::Statics::ResetAll();
  // The junk covers bytes 8192 to 16383; a file longer than 16384 bytes is overwritten inside and
  // not extended. The first 8192 bytes, with the SQLite header, stay intact, so the file still
  // looks like a database at its start.
  ASSERT_GT(fs::file_size(file), 4u * 4096);
  std::FILE* f = std::fopen(file.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 2 * 4096, SEEK_SET);
  std::string junk(2 * 4096, '\x5A');
  std::fwrite(junk.data(), 1, junk.size(), f);
  std::fclose(f);
}

TEST_F(PrefsTest, BadFileIsKeptAsideAndAFreshOneStarts) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture; the file and its folder come
    // in as arguments.
    void (*make)(const std::string& file, storage_test::ScratchDir& dir);
  };
  const Case cases[] = {
      {"garbage", [](const std::string& file, storage_test::ScratchDir& d) {
         d.Put(fs::path(file).filename().string(), Garbage());
       }},
      {"foreign schema", [](const std::string& file, storage_test::ScratchDir&) { MakeForeignDatabase(file); }},
      {"another program's database", [](const std::string& file, storage_test::ScratchDir&) {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         // A healthy database with no prefs table at all: it belongs to something else and must be
         // kept, not filled with preferences.
         sqlite3_exec(db, "CREATE TABLE photos(id INTEGER)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"damaged pages", [](const std::string& file, storage_test::ScratchDir&) { MakeDamagedDatabase(file); }},
      // The right column names, but a schema that loses saves: silently, or on the next run.
      {"a trigger that deletes rows", [](const std::string& file, storage_test::ScratchDir&) {
         // The trigger empties the table after each insert, including the sample rows, so only the
         // schema can give this file away, not its contents.
         MakeStoreWithSchema(file,
                             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                             "CREATE TRIGGER eat AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
       }},
      {"value TEXT", [](const std::string& file, storage_test::ScratchDir&) {
         // TEXT affinity turns numbers into text on insert: the int 5 is stored as '5', so its
         // type is lost.
         MakeStoreWithSchema(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT)");
       }},
      {"a CHECK constraint", [](const std::string& file, storage_test::ScratchDir&) {
         // The three short sample values pass the constraint, but the 200000-character "long"
         // entry would be refused at a later save.
         MakeStoreWithSchema(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                                   "value CHECK(length(value) < 100))");
       }},
      // SQLite opens and reads a file whose header names a newer write format, and then
      // refuses every save.
      {"a newer write format", [](const std::string& file, storage_test::ScratchDir&) {
         MakeStoreWithSchema(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
         std::FILE* f = std::fopen(file.c_str(), "r+b");
         // Byte 18 of the SQLite header is the write version; the read version in byte 19 is left
         // alone, so reading still works.
         std::fseek(f, 18, SEEK_SET);
         std::fputc(3, f);
         std::fclose(f);
       }},
      // Found by fuzzing: a key changed in the table (page 2) but not in its index (page
      // 3) passes SQLite's quick check, and the next save left the file unreadable.
      {"a key damaged beside its index", [](const std::string& file, storage_test::ScratchDir& d) {
         MakeStoreWithSchema(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
         std::string bytes = d.Get("prefs.sqlite");
         // The row ('a', 1, 5) in the table's page: its record header (text of 1 byte, the
         // constant 1, a 1-byte int), then the key.
         const size_t at = bytes.find("\x04\x0f\x09\x01" "a", 4096);
         // Keeps the match inside page 2, and also catches a failed search, since npos is far
         // above 8192.
         ASSERT_LT(at, 8192u);
         // Skips the four header bytes to reach the key: the table now says 'z' while the index
         // still says 'a'.
         bytes[at + 4] = 'z';
         d.Put("prefs.sqlite", bytes);
       }},
      {"an extra index and a view", [](const std::string& file, storage_test::ScratchDir&) {
         // The table itself is right here; the additional objects alone are enough for the file to
         // be set aside.
         MakeStoreWithSchema(file,
                             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                             "CREATE INDEX byValue ON prefs(value); CREATE VIEW everything AS SELECT * FROM prefs;");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so the name prefs.sqlite.corrupt is free each time.
    storage_test::ScratchDir scratch;
    std::string file = scratch / "prefs.sqlite";
    c.make(file, scratch);
    std::string before = scratch.Get("prefs.sqlite");

    // Created after the file is made, because the damaged-pages case uses Prefs itself and only
    // messages from the Open below should count.
    storage_test::ErrorLog errors;
    Prefs::Open(file);
    // Has to be an ASSERT: the next line reads errors[0].
    ASSERT_EQ(errors.errors.size(), 1u) << ::testing::PrintToString(errors.errors);
    EXPECT_TRUE(errors.Contains("kept it as")) << errors.errors[0];
    // "key1" comes from the damaged-pages file and "a" from the hand-made schemas; neither may
    // leak into the fresh store.
    EXPECT_FALSE(Prefs::HasKey("key1"));
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(scratch.Get("prefs.sqlite.corrupt") == before) << "the bad file is not kept as it was";

    // The fresh file keeps every value, typed, across the next save and reopen.
    for (const Entry& e : Samples()) Put(e);
    Prefs::Save();
    engine::Statics::ResetAll();
    errors.Attach();
    Prefs::Open(file);
    // Still the one message from the first Open: the replacement file opens without a complaint.
    EXPECT_EQ(errors.errors.size(), 1u) << ::testing::PrintToString(errors.errors);
    for (const Entry& e : Samples()) ExpectStored(e);
    // Releases the file before scratch goes out of scope.
    engine::Statics::ResetAll();
  }
}

TEST_F(PrefsTest, ASecondBadFileDoesNotReplaceTheFirstOneKept) {
  dir.Put("prefs.sqlite", "first bad file, long enough to be looked at .......................");
  Prefs::Open(path);
  // Closes the fresh store that took the first bad file's place, so that the second bad file can
  // be written over it.
  engine::Statics::ResetAll();
  dir.Put("prefs.sqlite", "second bad file, long enough to be looked at ......................");
  Prefs::Open(path);
  EXPECT_EQ(dir.Get("prefs.sqlite.corrupt").substr(0, 5), "first");
  // The plain .corrupt name is taken, so the second file gets a number and both stay readable.
  EXPECT_EQ(dir.Get("prefs.sqlite.corrupt.1").substr(0, 6), "second");
}

TEST_F(PrefsTest, UnopenableFileLeavesPreferencesInMemoryAndTheFileAlone) {
  const std::string cases[] = {
      dir / "folder-in-the-way",     // a folder where the file should be
      dir / "missing/prefs.sqlite",  // its folder does not exist
  };
  // Only the first case gets a folder; the second needs its parent to stay absent.
  fs::create_directory(cases[0]);
  for (const auto& file : cases) {
    SCOPED_TRACE(file);
    storage_test::ErrorLog errors;
    Prefs::Open(file);
    EXPECT_TRUE(errors.Contains("Prefs: cannot open")) << ::testing::PrintToString(errors.errors);
    Prefs::SetInt("x", 1);
    // With no usable file, Save must leave the value readable in memory.
    Prefs::Save();
    EXPECT_EQ(Prefs::GetInt("x"), 1);
    Prefs::Close();
  }
  // A path that cannot be opened is not treated as a bad file: nothing is moved aside, replaced or
  // created.
  EXPECT_TRUE(fs::is_directory(cases[0]));
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_FALSE(fs::exists(cases[0] + ".corrupt"));
}

// --- Durability against a killed process ------------------------------------------------

// A child saves a counter and a matching text in one save, as fast as it can; it is
// killed with SIGKILL at random moments. Every restart must see one whole save.
TEST_F(PrefsTest, KilledWhileSavingLeavesTheLastWholeSave) {
  // The fixed seed repeats the same delays on each run; where in a save the kill lands still
  // depends on timing.
  std::mt19937 random(1234567);
  std::uniform_int_distribution<int> delayMicros(0, 30000);
  int lastSeen = 0;
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // The parent has no store open here, thanks to SetUp and the reset that ends each round: an
    // SQLite connection must not be carried across a fork.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      Prefs::Open(path);
      // Carries on from the stored counter, so the numbers grow across rounds.
      int n = Prefs::GetInt("counter");
      bool told = false;
      // Bounds the child's life if the parent dies first. A child that gets this far exits
      // normally and fails the WIFSIGNALED check.
      auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (std::chrono::steady_clock::now() < giveUp) {
        ++n;
        Prefs::SetInt("counter", n);
        Prefs::SetString("counterText", "save " + std::to_string(n));
        Prefs::Save();
        if (!told) {
          // Sent after Save returns, so the parent learns a number that must already be durable. A
          // failed write is tried again after the next save.
          told = ::write(pipeFds[1], &n, sizeof n) == sizeof n;
        }
      }
      ::_exit(1);
    }
    ::close(pipeFds[1]);
    int firstSaved = 0;
    // Blocks until the child's first save is done. As the parent has closed its own write end, a
    // child that dies early gives end of file here and not a hang.
    ssize_t got = ::read(pipeFds[0], &firstSaved, sizeof firstSaved);
    ::close(pipeFds[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked only after waitpid, so a failing assertion does not leave the child running or
    // unreaped.
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof firstSaved));
    ASSERT_TRUE(WIFSIGNALED(status));

    engine::Statics::ResetAll();
    storage_test::ErrorLog errors;
    Prefs::Open(path);
    EXPECT_TRUE(errors.errors.empty()) << ::testing::PrintToString(errors.errors);
    ASSERT_TRUE(Prefs::HasKey("counter"));
    int counter = Prefs::GetInt("counter");
    // Both keys were set before the same Save, so they must agree: counter 57 goes with "save 57".
    // A mismatch means half a save became visible.
    EXPECT_EQ(Prefs::GetString("counterText"), "save " + std::to_string(counter));
    // Saves after the reported one may have landed too, so the counter can be higher but not
    // lower.
    EXPECT_GE(counter, firstSaved);
    EXPECT_GE(counter, lastSeen);
    lastSeen = counter;
    // Closes the store before the next round forks.
    engine::Statics::ResetAll();
  }
  EXPECT_FALSE(fs::exists(path + ".corrupt"));
}

}  // namespace
