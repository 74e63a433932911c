// Tests of CTranslationCheck: the rules as one table of (source, translation, codes found), the messages,
// the codes of --only and the program's first-error call.
#include "check/CTranslationCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The codes of the problems found, in order, separated by blanks.
std::string Codes(const char* pszSource, const char* pszTranslation, UINT nRules = CTranslationCheck::allRules)
{
    // One slot per rule is enough, since a rule reports at most one problem for a pair of texts.
    CCheckProblem problems[CHECK_RULE_COUNT];
    int n = CTranslationCheck::Check(pszSource, pszTranslation, nRules, problems);
    std::string codes;
    for (int i = 0; i < n; i++)
    {
        if (i > 0)
            codes += ' ';
        codes += CTranslationCheck::GetRule(problems[i].nRule).lpszCode;
    }
    return codes;
}

// Gives only the first problem's message. Problems come in rule order, so a pair that breaks
// several rules shows the earliest rule's text.
std::string Message(const char* pszSource, const char* pszTranslation)
{
    CCheckProblem problems[CHECK_RULE_COUNT];
    int n = CTranslationCheck::Check(pszSource, pszTranslation, CTranslationCheck::allRules, problems);
    return n > 0 ? std::string(problems[0].strMessage) : std::string("(none)");
}

// One row of the rule table; codes is the exact expected result of Codes, empty when nothing may
// be found, and comment serves only to name a failing row.
struct RuleCase
{
    const char* comment;
    const char* source;
    const char* translation;
    const char* codes;
};

// A doubled backslash in these literals is one backslash in the text, so "\\n" stands for the two
// characters a dictionary file holds, while "\t" is a real TAB. Numbered inserts compare as a set:
// "%1 (%1)" may repeat %1, but "%1 et %1" has lost %10. Plain conversions compare in order. For
// length, "Open" has 4 characters and allows 8, so "Ouvrir12" just passes; "OK" allows 4, so the 8
// of "D'accord" are too many.
const RuleCase RULE_CASES[] = {
    {"plain texts", "Open file", "Ouvrir le fichier", ""},
    {"untranslated is never checked", "%d files\\n&Open", "", ""},
    // format
    {"same conversions", "%d of %s", "%d sur %s", ""},
    {"a conversion lost", "%d files", "fichiers", "format"},
    {"a conversion added", "The files", "%d fichiers", "format"},
    {"another kind", "%d files", "%s fichiers", "format"},
    {"%d and %i are one kind", "%d files", "%i fichiers", ""},
    {"flags, width and precision may change", "%-5.2lf mm", "%.1f mm", ""},
    {"a size is part of the kind", "%ld bytes", "%d octets", "format"},
    {"another order", "%s has %d", "%d dans %s", "format"},
    {"%% is no conversion", "100%% done", "fini \xE0 100%%", ""},
    {"%%d is a literal and a d", "%%d", "%d", "format"},
    {"a '*' width takes an argument", "%*d", "%d", "format"},
    {"%1$s reordered is fine", "%1$s of %2$d", "%2$d de %1$s", ""},
    {"%1$s lost", "%1$s of %2$d", "%2$d", "format"},
    {"%1$s of another kind", "%1$s", "%1$d", "format"},
    {"%1 and %2 as a set", "%1 of %2", "%2 de %1", ""},
    {"%1 beside %10: %10 is not %1", "%1 and %10", "%10 et %1", ""},
    {"%10 lost though %1 stays", "%1 and %10", "%1 et %1", "format"},
    {"%1 used twice is fine", "%1 files", "%1 (%1)", ""},
    {"a message insert with a format", "%1!d! files", "%1!d! fichiers", ""},
    {"a blank is no flag", "100% sure", "s\xFBr \xE0 100%", ""},
    {"a '%' at the end", "50%", "50 %", ""},
    // newline
    {"same \\n", "Line\\nnext", "Ligne\\nsuivante", ""},
    {"\\n lost at the very end", "Done\\n", "Fini", "newline"},
    {"an extra \\n", "One line", "Une\\nligne", "newline"},
    {"\\\\n is a backslash and an n", "C:\\\\new", "C:\\\\nouveau", ""},
    // accel
    {"one key each", "&Open", "&Ouvrir", ""},
    {"the key lost", "&Open", "Ouvrir", "accel"},
    {"two keys", "Save &As file", "&Enregistrer &sous", "accel"},
    {"a key where the source has none", "Open", "&Ouvrir", "accel"},
    {"&& is a literal '&'", "Tom && Jerry", "Tom && Jerry", ""},
    {"&& beside a key", "&Find && Replace", "&Chercher && remplacer", ""},
    {"&& is not a key the translation adds", "Find and replace", "Chercher && remplacer", ""},
    {"a trailing '&' marks no key", "Open&", "Ouvrir", ""},
    {"a '&' before a blank marks no key", "Drag & drop", "Glisser-d\xE9poser", ""},
    // shortcut
    {"the same shortcut", "&Open...\\tCtrl+O", "&Ouvrir...\\tCtrl+O", ""},
    {"the shortcut lost", "&Open...\\tCtrl+O", "&Ouvrir...", "shortcut"},
    {"the shortcut changed", "&Open...\\tCtrl+O", "&Ouvrir...\\tCtrl+U", "shortcut"},
    {"a TAB character as the tab", "&Open\tCtrl+O", "&Ouvrir\tCtrl+O", ""},
    {"a tab with an empty shortcut kept", "Open\\t", "Ouvrir\\t", ""},
    {"a tab with an empty shortcut lost", "Open\\t", "Ouvrir", "shortcut"},
    // blanks (warning)
    {"trailing blank lost", "Name: ", "Nom :", "blanks"},
    {"leading blank added", "Name", " Nom", "blanks"},
    {"same blanks", "Name: ", "Nom : ", ""},
    // length (warning)
    {"twice a short source is fine", "Open", "Ouvrir12", ""},
    {"more than twice a short source", "OK", "D'accord", "length"},
    {"1.5 times a long source is fine", "Delete the selected items", "Supprimer les \xE9l\xE9ments choisis", ""},
    {"more than 1.5 times a long source", "Delete all selected items", "Supprimer tous les \xE9l\xE9ments qui sont choisis", "length"},
    // several rules, in rule order
    {"every rule at once", "&Save %d\\n\\tF2", " Enregistrer %s &x &y maintenant", "format newline accel shortcut blanks length"},
};

TEST(TranslationCheck, RuleTable)
{
    // EXPECT rather than ASSERT lets the loop go on, so one run shows all failing rows.
    for (const RuleCase& c : RULE_CASES)
        EXPECT_EQ(c.codes, Codes(c.source, c.translation)) << c.comment << ": '" << c.source << "' / '"
                                                           << c.translation << "'";
}

TEST(TranslationCheck, OnlyTheGivenRules)
{
    // The pair from the last table row, which breaks every rule, so whatever is missing from the
    // result was held back by the mask.
    const char* pszSource = "&Save %d\\n\\tF2";
    const char* pszTranslation = " Enregistrer %s &x &y maintenant";
    EXPECT_EQ("accel length", Codes(pszSource, pszTranslation, (1u << CHECK_ACCEL) | (1u << CHECK_LENGTH)));
    // An empty mask means no rule at all; it is not a shorthand for all of them.
    EXPECT_EQ("", Codes(pszSource, pszTranslation, 0));
}

TEST(TranslationCheck, MessagesNameWhatDiffers)
{
    // A conversion is quoted as its text spells it, so "%-5.2lf" keeps flags, width and precision
    // although these are not compared. Numbers in the messages follow from the texts: the last row
    // has 44 characters against 25, over the limit of 37.5, and "Line\\none\\ntwo" holds two
    // newlines against one.
    const struct
    {
        const char* source;
        const char* translation;
        const char* message;
    } cases[] = {
        {"%d files", "fichiers", "translation lacks %d"},
        {"%-5.2lf mm of %s", "%s", "translation lacks %-5.2lf"},
        {"Files", "%d fichiers", "translation has an extra %d"},
        {"%d files", "%s fichiers", "translation has %s where the source has %d"},
        {"%s has %d", "%d dans %s", "the conversions come in another order: %s %d in the source, %d %s in the translation"},
        {"%1$s of %2$d", "%2$d", "translation lacks %1$s"},
        {"%1$s", "%1$d", "translation has %1$d where the source has %1$s"},
        {"%1 and %10", "%1 et %1", "translation lacks %10"},
        {"%1", "%1 %2", "translation has an extra %2"},
        {"Line\\none\\ntwo", "Ligne\\nune", "2 \\n in the source, 1 in the translation"},
        {"&Open", "Ouvrir", "translation has no & key letter, the source has &O"},
        {"Save &As", "&Enregistrer &sous", "translation has 2 & key letters, the source one (&A)"},
        {"Open", "&Ouvrir", "translation has a & key letter (&O), the source none"},
        {"Open...\\tCtrl+O", "Ouvrir...", "translation lacks the tab and the shortcut 'Ctrl+O'"},
        {"Open\\t", "Ouvrir", "translation lacks the tab that ends the source"},
        {"Open\\tCtrl+O", "Ouvrir\\tStrg+O", "shortcut 'Ctrl+O' in the source, 'Strg+O' in the translation"},
        {"Name: ", "Nom :", "the source ends with 1 blank, the translation with none"},
        {"Name", "  Nom", "the source begins with none, the translation with 2 blanks"},
        {"OK", "D'accord", "translation has 8 characters, more than twice the 2 of the source"},
        {"Delete all selected items", "Supprimer tous les elements qui sont choisis",
         "translation has 44 characters, more than 1.5 times the 25 of the source"},
    };
    // Some rows break a later rule too: "%1 %2" has 5 characters where "%1" allows 4, but the
    // format message comes before the length one and is the one compared.
    for (const auto& c : cases)
        EXPECT_EQ(c.message, Message(c.source, c.translation)) << c.source << " / " << c.translation;
}

TEST(TranslationCheck, Codes)
{
    UINT nRules = 0;
    CString strBad;
    EXPECT_TRUE(CTranslationCheck::ParseCodes("format,accel", nRules, strBad));
    EXPECT_EQ((1u << CHECK_FORMAT) | (1u << CHECK_ACCEL), nRules);
    // Blanks around a code are skipped. The mask is replaced, not added to: the bits of format and
    // accel from the call before are gone.
    EXPECT_TRUE(CTranslationCheck::ParseCodes(" length , blanks", nRules, strBad));
    EXPECT_EQ((1u << CHECK_LENGTH) | (1u << CHECK_BLANKS), nRules);

    // Three bits, a value that "format" alone could not produce, so a mask stored before the wrong
    // code was met would show.
    nRules = 7;
    EXPECT_FALSE(CTranslationCheck::ParseCodes("format,bogus", nRules, strBad));
    EXPECT_STREQ("bogus", strBad);
    EXPECT_EQ(7u, nRules); // unchanged on failure
    // A comma alone holds only empty codes; the call fails and the bad code it names is empty.
    EXPECT_FALSE(CTranslationCheck::ParseCodes(",", nRules, strBad));
    EXPECT_STREQ("", strBad);
    // Codes are case-sensitive.
    EXPECT_FALSE(CTranslationCheck::ParseCodes("Format", nRules, strBad));

    // The table: every code found again, errors before warnings.
    for (int i = 0; i < CHECK_RULE_COUNT; i++)
    {
        const CCheckRuleInfo& rule = CTranslationCheck::GetRule(static_cast<CheckRule>(i));
        // The length is passed along, so a code can be looked up inside a longer list without a
        // terminating null after it.
        EXPECT_EQ(i, CTranslationCheck::FindRule(rule.lpszCode, static_cast<int>(strlen(rule.lpszCode))));
        // Bit i of errorRules must be set exactly when rule i has error severity; a rule added to
        // the table has to keep the two in step.
        EXPECT_EQ(rule.nSeverity == CHECK_ERROR, ((CTranslationCheck::errorRules >> i) & 1) != 0) << rule.lpszCode;
    }
}

TEST(TranslationCheck, FirstErrorForTheProgram)
{
    // A starting text that no rule produces shows that the message is left alone when there is no
    // error.
    CString strMessage = "unchanged";
    EXPECT_FALSE(CTranslationCheck::FindError("&Open", "&Ouvrir", strMessage));
    EXPECT_STREQ("unchanged", strMessage);
    // Warnings are no errors.
    EXPECT_FALSE(CTranslationCheck::FindError("OK", "D'accord tout \xE0 fait", strMessage));
    // Both the newline and the key letter are lost here; the newline rule comes first, so its
    // message is the one returned.
    EXPECT_TRUE(CTranslationCheck::FindError("&Open %d\\n", "Ouvrir %d", strMessage));
    EXPECT_STREQ("1 \\n in the source, 0 in the translation", strMessage);
    // An empty translation counts as untranslated, so the lost %d is no error.
    EXPECT_FALSE(CTranslationCheck::FindError("%d", "", strMessage));
}

// Texts that end inside a conversion, many conversions, and long texts are taken without harm.
TEST(TranslationCheck, OddAndLongTexts)
{
    const char* odd[] = {"%", "%-", "%5.", "%l", "%1$", "%1!d", "&", "\\", "%*", "%I6", "%hh", "%1$*2$d"};
    for (const char* pszText : odd)
    {
        // A text compared with itself must agree, however its last conversion breaks off.
        EXPECT_EQ("", Codes(pszText, pszText)) << pszText;
        // The result is not compared: against a plain source the call only has to return.
        Codes("x", pszText);
    }
    // Forty conversions, %s and %d in turn, three characters each with their blank.
    std::string many;
    for (int i = 0; i < 40; i++)
        many += (i % 2) ? "%d " : "%s ";
    EXPECT_EQ("", Codes(many.c_str(), many.c_str()));
    // Cuts the last "%d " and leaves 39 conversions. The text still ends in a blank, so the blanks
    // rule stays quiet and format is the only code.
    std::string fewer = many.substr(0, many.size() - 3);
    EXPECT_EQ("format", Codes(many.c_str(), fewer.c_str()));
    EXPECT_EQ("translation lacks %d", Message(many.c_str(), fewer.c_str()));
}

} // namespace
