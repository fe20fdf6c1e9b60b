// Social profile records on a fixed clock: each network's birthday, gender and marital
// status formats, the age in whole years, and the logged JSON with the bridge's debug mode
// switched on after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventsTestSupport.h"
#include "events/NativeBridge.h"
#include "events/QBSocialAPI.h"

namespace {

using QBEvents::QBSocialAPI;
using QBEvents::SocialAPI::FB;
using QBEvents::SocialAPI::VK;

// Runs network-specific texts and codes through the chained setters of the two record types and
// reads the resulting optional strings back from the record. SetUp pins the local time, and every
// expected age is counted from that moment. Two table-driven tests cover parsing; the last ends
// the chain with ConfigureFinished and compares the whole captured log, so an extra line fails as
// surely as a wrong one.
class QBSocialAPITest : public eventstest::EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    // 7 March 2024, 09:30 local time.
    QBSocialAPI::SetClockForTests([] { return QBSocialAPI::LocalTime{2024, 3, 7, 9, 30, 0}; });
  }
};

// One input and the two texts it must leave. The stored birthday is year:month:day, padded with
// zeros; an empty text stands for a refused date or an age that can't be told.
struct Birthday {
  std::string text;
  std::string birthday;
  std::string age;
};

TEST_F(QBSocialAPITest, FBBirthdaysAreMonthDayYearOrMonthDay) {
  const std::vector<Birthday> cases = {
      {"03/07/1990", "1990:03:07", "34"},  // the birthday itself, in the morning: one more year
      {"03/08/1990", "1990:03:08", "33"},
      {"3//7//1990", "1990:03:07", "34"},  // empty pieces dropped
      {"03/07", "0000:03:07", ""},
      {"03/07/xx", "0000:03:07", ""},      // read as month and day
      {"02/29", "0000:02:29", ""},         // no year: a leap year is assumed
      {"02/29/2023", "", ""},
      {"02/29/2020", "2020:02:29", "4"},
      {"02/30/1990", "", ""},
      {"13/01/1990", "", ""},
      {"03/07/0", "", ""},
      {"03/08/2024", "2024:03:08", "-1"},  // tomorrow
      {"march", "", ""},
      {"", "", ""},
  };
  for (const Birthday& c : cases) {
    // A new record for each case, so a value left by the case before can't hide a setter that
    // stored nothing.
    FB fb;
    fb.SetBirthday(c.text);
    EXPECT_EQ(fb.birthday, std::optional<std::string>(c.birthday)) << c.text;
    // Year difference, less one until the birthday is reached: 03/08/1990 gives 2024 - 1990 - 1 =
    // 33, and tomorrow's date gives 0 - 1 = -1.
    EXPECT_EQ(fb.age, std::optional<std::string>(c.age)) << c.text;
  }
}

TEST_F(QBSocialAPITest, VKBirthdaysAreDayMonthYearAndCodesBecomeTexts) {
  // Day comes first here and the year is required: "07.03" leaves both texts empty, while FB
  // accepts a date without one. April has 30 days, so the 31st is refused.
  const std::vector<Birthday> cases = {
      {"07.03.1990", "1990:03:07", "34"}, {"07.03", "", ""}, {"31.04.1990", "", ""}, {"7.3.2000", "2000:03:07", "24"}};
  for (const Birthday& c : cases) {
    VK vk;
    vk.SetBirthday(c.text);
    EXPECT_EQ(vk.birthday, std::optional<std::string>(c.birthday)) << c.text;
    EXPECT_EQ(vk.age, std::optional<std::string>(c.age)) << c.text;
  }
  const std::vector<std::pair<int, std::string>> statuses = {
      {1, "single"},  {2, "in a relationship"},  {3, "engaged"}, {4, "married"}, {5, "it's complicated"},
      {6, "actively searching"}, {7, "in love"}, {0, "unknown"}, {9, "unknown"}};
  for (const auto& [code, text] : statuses) EXPECT_EQ(VK().SetMaritalStatus(code).maritalStatus, text) << code;

  // The three checks share one record and depend on their order: 2 replaces the "female" left by
  // 1, then 7 leaves "male" alone.
  VK vk;
  EXPECT_EQ(vk.SetGender(0).gender, std::nullopt) << "an unknown code keeps what was there";
  EXPECT_EQ(vk.SetGender(1).gender, "female");
  EXPECT_EQ(vk.SetGender(2).SetGender(7).gender, "male");
}

TEST_F(QBSocialAPITest, ConfigureFinishedLogsTheRecordAndTurnsTheBridgeLinesOn) {
  log.Clear();
  VK().ConfigureFinished();
  EXPECT_EQ(log.all, std::vector<std::string>{
                         R"(QBEvents: json social: {"gender":null, "birthday":null, "marital_status":null, "age":null})"});
  EXPECT_TRUE(QBEvents::NativeBridge::GetDebugMode());

  log.Clear();
  // A status passed as nullopt is logged as an empty text, while the untouched fields above are
  // logged as null.
  FB().SetGender("male").SetBirthday("03/07/1990").SetMaritalStatus(std::nullopt).ConfigureFinished();
  EXPECT_EQ(log.all, std::vector<std::string>{
                         R"(QBEvents: json social: {"gender":"male", "birthday":"1990:03:07", "marital_status":"", "age":"34"})"});
  EXPECT_TRUE(engine::NativeRegistry::Calls().empty()) << "the record reaches no plug-in";
}

}  // namespace
