/*
 * Checks that the decimal separator follows the user's locale, first as a bare query and then in
 * the labels of a running game. Both parts work by changing LC_ALL for a limited time, and the
 * German cases are skipped on machines without that locale.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/system/user_locale.h"
#include "platform/ui/widgets.h"
#include "session/saved_keys.h"
#include "tests/run/game_fixture.h"

namespace {

constexpr const char* kGerman = "de_DE.UTF-8";

// The std::locale constructor throws runtime_error for a name the system does not know, which
// serves as the test for presence.
bool installed(const char* locale) {
  try {
    const std::locale probe(locale);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

// LC_ALL set to a locale for as long as it lives.
class UserLocale {
 public:
  explicit UserLocale(const char* locale) {
    // Copied into a string before the change, since setenv may invalidate the pointer from getenv.
    // An empty optional means the variable was unset, so the destructor removes it again.
    if (const char* now = std::getenv("LC_ALL")) {
      before_ = now;
    }
    ::setenv("LC_ALL", locale, 1);
  }
  ~UserLocale() {
    if (before_) {
      ::setenv("LC_ALL", before_->c_str(), 1);
    } else {
      ::unsetenv("LC_ALL");
    }
  }
  // A copy would restore the variable a second time, possibly in the middle of another object's
  // life.
  UserLocale(const UserLocale&) = delete;
  UserLocale& operator=(const UserLocale&) = delete;

 private:
  std::optional<std::string> before_;
};

TEST(UserLocale, TheDecimalSeparatorIsTheUsersLocales) {
  struct Case {
    const char* locale;
    char separator;
  };
  const std::vector<Case> cases{
      {"C", '.'}, {"C.UTF-8", '.'}, {"xx_NOWHERE.UTF-8", '.'}, {kGerman, ','}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    if (c.separator != '.' && !installed(c.locale)) {
      // Skipping leaves the whole test, not just this round; the German case comes last, so the
      // others have been checked by then.
      GTEST_SKIP() << c.locale << " is not installed (scripts/setup generates it)";
    }
    const UserLocale locale(c.locale);
    EXPECT_EQ(platform::userDecimalSeparator(), c.separator);
  }
  EXPECT_EQ(std::locale().name(), "C") << "the process's own locale is left alone";
}

// The game under a German locale: the services read it as the engine starts.
class GermanGame {
 protected:
  GermanGame() : locale_(kGerman) {}

 private:
  UserLocale locale_;
};

// Bases are constructed in the order listed, so LC_ALL is German before GameFixture is constructed
// and is put back only after it is destroyed. Swapping them would lose that.
class GermanLabelsTest : public GermanGame, public testing_support::GameFixture {
 protected:
  void SetUp() override {
    if (!installed(kGerman)) {
      GTEST_SKIP() << kGerman << " is not installed (scripts/setup generates it)";
    }
  }
  std::string text(const char* name) {
    return object(name).getComponent<platform::Label>()->text();
  }
};

TEST_F(GermanLabelsTest, FractionsInLabelsTakeACommaAndWholeNumbersStayPlain) {
  prefs().setInt(keys::kFirstRunDue, 0);
  prefs().setInt(keys::kCoins, 0);
  prefs().setInt(keys::kPalms, 0);
  prefs().setInt(keys::kRepairKits, 0);
  prefs().setFloat(keys::kBestDistance, 2.5F);
  openGame();
  frames(1);
  EXPECT_EQ(text("anamenuds"), "2,5") << "the menu's best distance";

  run().tapToplay();
  std::vector<std::string> shown;
  // Records the label only when its text changes, until three different readings have followed one
  // another or 600 frames have passed.
  for (int i = 0; i < 600 && shown.size() < 3; ++i) {
    frames(1);
    if (shown.empty() || shown.back() != text("mesafetxt")) {
      shown.push_back(text("mesafetxt"));
    }
  }
  ASSERT_GE(shown.size(), 3U) << "the car drives";
  EXPECT_EQ(shown[0], "0 Km");
  EXPECT_EQ(shown[1], "0,1 Km");
  EXPECT_EQ(shown[2], "0,2 Km");
  EXPECT_EQ(text("hizimiz"), "11v");
  EXPECT_EQ(text("score").find(','), std::string::npos) << "integers have no separator";

  object("yandiPanel").setActive(true);  // the results screen counts the distance up
  seconds(3.0F);
  EXPECT_EQ(text("distance"), "0,2");
}

}  // namespace
