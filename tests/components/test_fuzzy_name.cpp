// The fuzzy name key through the object's own members: the letter coding, the
// trailing-letter rules and the two tables of equivalences.
#include "components/fuzzyname/FuzzCtl.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct KeyCase {
    const char* name;
    short type;
    const char* key;
};

constexpr short kNotAName = FuzzCtl::kTypeNotAName;
constexpr short kChristian = FuzzCtl::kTypeChristianName;
constexpr short kSurname = FuzzCtl::kTypeSurname;

TEST(FuzzyNameKey, CodesNamesOfEachKind)
{
    const KeyCase cases[] = {
        // Surnames: the final C goes, then a final vowel sound; the table joins variants.
        {"Smith", kSurname, "CM~T"},
        {"Jones", kSurname, "G~N"},
        {"McDonald", kSurname, "M~CD~N~LD"},
        {"MacDonald", kSurname, "M~CD~N~LD"},
        {"Johnston", kSurname, "G~NC~N"},
        {"Johnson", kSurname, "G~NC~N"},
        {"Clarke", kSurname, "CL~R"},
        {"Clark", kSurname, "CL~R"},
        {"Thompson", kSurname, "T~MC~N"},
        {"Hodges", kSurname, "H~G"},  // D before G (not GH) is silent
        // Christian names: short forms meet their full forms.
        {"Alan", kChristian, "AL"},
        {"Edward", kChristian, "ED"},
        {"William", kChristian, "B~L"},
        {"Bill", kChristian, "B~L"},
        {"Geoffrey", kChristian, "G~F"},
        {"Jeff", kChristian, "G~F"},
        {"Stephen", kChristian, "CT~V"},
        {"Steven", kChristian, "CT~V"},
        {"Harold", kChristian, "H~R~LD"},   // its table row holds an underscore and never matches
        {"Charles", kChristian, "C~RL~C"},  // an S not before H never codes S: that row never matches
        // Any kind.
        {"Knox", kNotAName, "N~X"},
        {"Hugh", kSurname, "H"},
        {"Anne Marie", kChristian, "AN~M~R"},
        {"   ", kSurname, ""},
        {"", kChristian, ""},
        {"Jones", kNotAName, "G~N~C"},
        {"Alan", kNotAName, "AL~N"},
        {"O'Neill-Smith 2", kNotAName, "ON~L-CM~T2"},
        {"Hindley", kNotAName, "H~NL"},  // D between N and L leaves no code
        {"Phelps", kSurname, "F~LP"},
        {"Simpson", kNotAName, "C~MC~N"},  // P between M and S is silent
    };
    for (const KeyCase& c : cases) {
        FuzzCtl fuzz;
        fuzz.setNameType(c.type);
        fuzz.setName(QString::fromLatin1(c.name));
        EXPECT_EQ(fuzz.FuzzedName(), QString::fromLatin1(c.key)) << c.name << " of kind " << c.type;
    }
}

TEST(FuzzyNameKey, ChangingTheKindRecomputesTheKey)
{
    FuzzCtl fuzz;
    EXPECT_EQ(fuzz.NameType(), kNotAName);
    EXPECT_EQ(fuzz.FuzzedName(), QString());
    fuzz.setName(QStringLiteral("  Alan "));
    EXPECT_EQ(fuzz.Name(), QStringLiteral("Alan"));
    EXPECT_EQ(fuzz.FuzzedName(), QStringLiteral("AL~N"));
    fuzz.setNameType(kChristian);
    EXPECT_EQ(fuzz.FuzzedName(), QStringLiteral("AL"));
    fuzz.setNameType(kNotAName);
    EXPECT_EQ(fuzz.FuzzedName(), QStringLiteral("AL~N"));

    EXPECT_EQ(fuzz.TypeNotAName(), 0);
    EXPECT_EQ(fuzz.TypeChristianName(), 1);
    EXPECT_EQ(fuzz.TypeSurname(), 2);
}

}  // namespace
}  // namespace qm
