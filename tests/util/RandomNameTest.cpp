/*
 * Drives RandomName with number sources of its own and checks the names that come out. Seeded
 * draws test the rules over many names, while a Script fixes each draw to reach one chosen branch
 * or entry. A name takes its numbers in a fixed order: family name, given name, then a coin that
 * may add a second given name. The scripted tests depend on that order, and on list entries being
 * one or two characters long.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "util/RandomName.h"

using namespace tarvek;

namespace {

/// Splits a name into characters (UTF-8 sequences).
std::vector<std::string> charsOf(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    // Starts with the lead byte and takes in the bytes of the form 10xxxxxx that follow, so a
    // Chinese character of three bytes gives n = 3 and an ASCII letter n = 1.
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

/// A source that plays the given numbers, then falls back to a seeded generator.
struct Script {
  std::vector<double> numbers;
  // Doubles as a count of the scripted numbers used up, which a test reads afterwards.
  size_t next = 0;
  // The fixed seed keeps draws beyond the script the same from run to run.
  std::mt19937 engine{7};
  double operator()() {
    if (next < numbers.size()) return numbers[next++];
    return std::uniform_real_distribution<double>(0, 1)(engine);
  }
};

/// The uniform number that draws entry i of a list of n.
double pick(size_t i, size_t n) { return (static_cast<double>(i) + 0.5) / static_cast<double>(n); }

// Gives the first entry of the wanted length. Without a match it returns 0, which looks like a hit
// on entry 0; the callers rely on both lengths being present, which the first test asserts.
size_t indexOf(const std::vector<std::string>& list, bool twoChars) {
  for (size_t i = 0; i < list.size(); ++i)
    if (RandomName::charCount(list[i]) == (twoChars ? 2u : 1u)) return i;
  return 0;
}

}  // namespace

TEST(RandomName, ListsHoldOnlyOneAndTwoCharacterEntriesWithCompoundFamilyNames) {
  struct Case {
    const char* name;
    const std::vector<std::string>& list;
  };
  const Case cases[] = {{"family", RandomName::FirstNameList}, {"male", RandomName::ManNameList}, {"female", RandomName::WomanNameList}};
  for (const auto& c : cases) {
    size_t ones = 0, twos = 0;
    for (const auto& e : c.list) {
      size_t n = RandomName::charCount(e);
      EXPECT_TRUE(n == 1 || n == 2) << c.name << " " << e;
      (n == 1 ? ones : twos)++;
    }
    EXPECT_GT(ones, 0u) << c.name;
    EXPECT_GT(twos, 0u) << c.name;
  }
  // Compound family names of two characters have to stay the minority in the list.
  EXPECT_GT(std::count_if(RandomName::FirstNameList.begin(), RandomName::FirstNameList.end(),
                          [](const std::string& e) { return RandomName::charCount(e) == 1; }),
            std::count_if(RandomName::FirstNameList.begin(), RandomName::FirstNameList.end(),
                          [](const std::string& e) { return RandomName::charCount(e) == 2; }));
}

TEST(RandomName, SeededNamesTakeEveryGivenPartFromTheListOfTheSex) {
  std::mt19937 engine(12345);
  std::uniform_real_distribution<double> uniform(0, 1);
  RandomName::Source source = [&] { return uniform(engine); };
  // Only 1 selects the male list; 2 and the values outside the pair, 0 and 7, all draw from the
  // female list.
  for (int sex : {1, 2, 0, 7}) {
    const auto& given = sex == 1 ? RandomName::ManNameList : RandomName::WomanNameList;
    for (int round = 0; round < 400; ++round) {
      std::string name = RandomName::getRandomName(sex, source);
      auto chars = charsOf(name);
      // The shortest name is one family and one given character; the longest is a compound family
      // name with a given name of two.
      ASSERT_GE(chars.size(), 2u) << name;
      ASSERT_LE(chars.size(), 4u) << name;
      // Some split into a listed family name and one or two listed given names must exist.
      bool ok = false;
      // The border between family and given name can't be seen in the finished text, so both
      // lengths are tried and one fitting split is enough.
      for (size_t f = 1; f <= 2 && !ok; ++f) {
        std::string family;
        for (size_t i = 0; i < f && i < chars.size(); ++i) family += chars[i];
        if (!contains(RandomName::FirstNameList, family)) continue;
        std::string rest;
        for (size_t i = f; i < chars.size(); ++i) rest += chars[i];
        // The rest counts as a single listed entry first. Only a three-character name with a
        // family name of one may instead be two single given names, which is what the coin
        // produces.
        if (contains(given, rest)) ok = true;
        else if (f == 1 && chars.size() == 3 && contains(given, chars[1]) && contains(given, chars[2])) ok = true;
      }
      EXPECT_TRUE(ok) << "sex " << sex << ": " << name;
    }
  }
}

TEST(RandomName, SecondGivenNameFollowsOnlyOneCharacterFamilyAndGivenNames) {
  const auto& family = RandomName::FirstNameList;
  const auto& male = RandomName::ManNameList;
  const size_t oneFamily = indexOf(family, false), twoFamily = indexOf(family, true);
  const size_t oneGiven = indexOf(male, false), twoGiven = indexOf(male, true);
  struct Case {
    const char* name;
    std::vector<double> numbers;
    size_t chars;
  };
  // The numbers stand in drawing order: family, given, coin, then the tries for a second given
  // name. The coin of 0.99 in the later cases would add a name if one were allowed, so their
  // lengths show that it has no effect there.
  const Case cases[] = {
      {"one and one, coin below half", {pick(oneFamily, family.size()), pick(oneGiven, male.size()), 0.49}, 2},
      // The coin at 0.5 adds a second name; the draw skips a two-character entry before taking a single one.
      {"one and one, coin at half",
       {pick(oneFamily, family.size()), pick(oneGiven, male.size()), 0.5, pick(twoGiven, male.size()), pick(oneGiven, male.size())},
       3},
      {"two and one never gets a second name", {pick(twoFamily, family.size()), pick(oneGiven, male.size()), 0.99}, 3},
      {"one and two", {pick(oneFamily, family.size()), pick(twoGiven, male.size()), 0.99}, 3},
      {"two and two", {pick(twoFamily, family.size()), pick(twoGiven, male.size()), 0.99}, 4},
  };
  for (const auto& c : cases) {
    Script script{c.numbers};
    // Passed by reference, because a copied Script would count its draws in the copy and leave
    // next at 0 here.
    std::string name = RandomName::getRandomName(1, std::ref(script));
    EXPECT_EQ(RandomName::charCount(name), c.chars) << c.name << ": " << name;
    // These extra checks are tied to the wording of the case name, so a renamed case must keep
    // "coin at half".
    if (c.chars == 3 && std::string(c.name).find("coin at half") != std::string::npos) {
      auto chars = charsOf(name);
      EXPECT_EQ(chars[2], male[oneGiven]) << name;
      // Five draws: family, given, coin, the rejected two-character entry and the accepted single
      // one.
      EXPECT_EQ(script.next, 5u);
    }
  }
}

TEST(RandomName, EveryEntryOfEachListCanBeDrawn) {
  struct Case {
    const char* name;
    const std::vector<std::string>& list;
    int sex;
    bool family;
  };
  const Case cases[] = {{"family", RandomName::FirstNameList, 1, true},
                        {"male", RandomName::ManNameList, 1, false},
                        {"female", RandomName::WomanNameList, 2, false}};
  for (const auto& c : cases) {
    std::set<std::string> seen;
    for (size_t i = 0; i < c.list.size(); ++i) {
      // The last entry sits at the top of [0, 1).
      double r = i + 1 == c.list.size() ? std::nextafter(1.0, 0.0) : pick(i, c.list.size());
      // The number under test goes first for the family list and second for a given list. The
      // zeros pick entry 0 of the other list and keep the coin low, so no second given name joins
      // in.
      Script script{c.family ? std::vector<double>{r, 0.0, 0.0} : std::vector<double>{0.0, r, 0.0}};
      std::string name = RandomName::getRandomName(c.sex, std::ref(script));
      const std::string& entry = c.list[i];
      // A given name is searched for only after the bytes of family entry 0, which the script's
      // 0.0 draws, so a match inside the family name doesn't count.
      bool found = c.family ? name.rfind(entry, 0) == 0 : name.find(entry, RandomName::FirstNameList[0].size()) != std::string::npos;
      EXPECT_TRUE(found) << c.name << " " << i << " " << entry << " in " << name;
    }
  }
}
