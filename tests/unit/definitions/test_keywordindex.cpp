// The keyword hash table behind LanguageDefinition::keywordClassOf.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "definitions/keywordindex.h"

namespace sorvane {
namespace {

TEST(KeywordIndex, FindsWhatWasInsertedAndNothingElse) {
    KeywordIndex index;
    EXPECT_EQ(index.find("if"), 0);
    std::map<std::string, int> expected;
    // Enough keys to grow the table several times; keys that share
    // prefixes, differ in length only, or hold NUL and high bytes.
    for (int i = 0; i < 3000; ++i) {
        const std::string key = "kw" + std::to_string(i);
        index.insert(key, i % 7 + 1);
        expected[key] = i % 7 + 1;
    }
    const std::string odd[] = {std::string("a\0b", 3), "\xc3\xa9t\xc3\xa9", "", "k", "kw"};
    for (const std::string& key : odd) {
        index.insert(key, -3);
        expected[key] = -3;
    }
    for (const auto& [key, classIndex] : expected)
        EXPECT_EQ(index.find(key), classIndex) << key;
    EXPECT_EQ(index.find(std::string("a\0c", 3)), 0);
    EXPECT_EQ(index.find("kw3000"), 0);
    EXPECT_EQ(index.find("Kw1"), 0);  // exact, case-sensitive
    EXPECT_EQ(index.find("kw1 "), 0);

    index.clear();
    EXPECT_EQ(index.find("kw1"), 0);
    index.insert("kw1", 2);
    EXPECT_EQ(index.find("kw1"), 2);
}

}  // namespace
}  // namespace sorvane
