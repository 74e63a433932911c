// Tests of CTranslationCheck: the rules as one table of (source, translation, codes found), the messages,
// the codes of --only and the program's first-error call.
#include "check/CTranslationCheck.h"

#include <gtest/gtest.h>

#include <string.h>

#include <random>
#include <string>
#include <vector>

namespace
{

// The codes of the problems found, in order, separated by blanks.
std::string Codes(const char* pszSource, const char* pszTranslation, UINT nRules = CTranslationCheck::allRules)
{
    // The array has one slot for each rule, the size the other callers of Check here use too.
    // Check returns how many slots it filled, and only those below n are read.
    CCheckProblem problems[CHECK_RULE_COUNT];
    int n = CTranslationCheck::Check(pszSource, pszTranslation, nRules, problems);
    std::string codes;
    // The findings are gathered a second time as a mask, one bit per rule number, because that is
    // the form in which CheckBits answers. The order of the problems has no place in a mask, so it
    // is tested through the string alone.
    UINT nBits = 0;
    for (int i = 0; i < n; i++)
    {
        // The blank goes in front of each code but the first. No finding therefore gives an empty
        // string and one finding gives the bare code, which lets the tables compare whole strings.
        if (i > 0)
            codes += ' ';
        // The code text comes from the rule table by rule number, so renaming a code there changes
        // what the expectations in this file must say.
        codes += CTranslationCheck::GetRule(problems[i].nRule).lpszCode;
        nBits |= 1u << problems[i].nRule;
    }
    // Every case of every table also holds for the check that gives bits only.
    EXPECT_EQ(nBits, CTranslationCheck::CheckBits(pszSource, static_cast<int>(strlen(pszSource)), pszTranslation,
                                                  static_cast<int>(strlen(pszTranslation)), nRules))
        << "bits only: '" << pszSource << "' / '" << pszTranslation << "'";
    // The comparison above is an EXPECT because an ASSERT can only leave a function that returns
    // void. After a mismatch the codes are still returned, and the caller's own comparison runs as
    // well.
    return codes;
}

// Gives the message of the first problem alone, with all rules on. If a pair breaks several rules,
// the one earliest in rule order supplies the text: a pair with the codes "blanks punctuation"
// would show the message about blanks. A case meant for a later rule must therefore keep the
// earlier ones quiet.
std::string Message(const char* pszSource, const char* pszTranslation)
{
    CCheckProblem problems[CHECK_RULE_COUNT];
    int n = CTranslationCheck::Check(pszSource, pszTranslation, CTranslationCheck::allRules, problems);
    // The text is copied into the returned string, since the array it stands in ends with this
    // function. The "(none)" makes a case without a finding fail with a readable value instead of
    // reading a slot that Check did not fill.
    return n > 0 ? std::string(problems[0].strMessage) : std::string("(none)");
}

// One row of the rule table: a pair of texts and the exact result that Codes must give for it.
struct RuleCase
{
    // Printed when the row fails and never compared, so its wording is free.
    const char* comment;
    const char* source;
    const char* translation;
    // The codes in rule order with one blank between them, or an empty string where nothing may be
    // found. As the whole string is compared, a rule that strikes without being listed fails the
    // row too.
    const char* codes;
};

// Rows run under all rules, so a row written for one rule must stay within the limits of the
// others: "Open" with "Ouvrir12" has 4 and 8 characters, just the double that is allowed. In these
// literals "\\n" and "\\t" are a backslash and a letter, as the texts hold them, while "\t" is a
// real TAB character. Letters beyond ASCII are single bytes such as \xE9; a hex escape swallows
// any hex digits that follow, so a letter from a to f right after one needs a split literal.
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
    {"%1!d! reordered", "%1!d! of %2!s!", "%2!s! de %1!d!", ""},
    {"%1!d! where the source has %1!s!", "%1!s! of %2!d!", "%2!d! de %1!d!", "format"},
    {"a bare %1 is %1!s!", "%1 files", "%1!s! fichiers", ""},
    {"a bare %1 is no %1!d!", "%1!d! files", "%1 fichiers", "format"},
    {"an insert's width and flags may change", "%1!-10s! files", "%1!s! fichiers", ""},
    {"an insert's size is part of its type", "%1!ld! files", "%1!d! fichiers", "format"},
    {"an insert is no printf %1$d", "%1!d! files", "%1$d fichiers", "format"},
    {"an insert's unknown type is no string", "%1!y! files", "%1!s! fichiers", "format"},
    {"an insert's type lost with its closing '!'", "%1!d! files", "%1!d fichiers", "format"},
    // the printf sizes and types, each against its peers
    {"%lld kept", "%lld rows", "%lld lignes", ""},
    {"%lld lost", "%lld rows", "lignes", "format"},
    {"%lld is no %ld", "%lld rows", "%ld lignes", "format"},
    {"%ld is no %lld", "%ld rows", "%lld lignes", "format"},
    {"%I64d is %lld", "%I64d bytes", "%lld octets", ""},
    {"%I64d lost", "%I64d bytes", "octets", "format"},
    {"%I64d is no %d", "%I64d bytes", "%d octets", "format"},
    {"%I32d is %d", "%I32d bytes", "%d octets", ""},
    {"%I64u is no %I64d", "%I64u bytes", "%I64d octets", "format"},
    {"%hhu kept", "%hhu items", "%hhu \xE9l\xE9ments", ""},
    {"%hhu lost", "%hhu items", "\xE9l\xE9ments", "format"},
    {"%hhu is no %hu", "%hhu items", "%hu \xE9l\xE9ments", "format"},
    {"%hu is no %hhu", "%hu items", "%hhu \xE9l\xE9ments", "format"},
    {"%hhu is no %u", "%hhu items", "%u \xE9l\xE9ments", "format"},
    {"%ls is no %s", "Name %ls", "Nom %s", "format"},
    {"%s is no %ls", "Name %s", "Nom %ls", "format"},
    {"%ls is %S", "Name %ls", "Nom %S", ""},
    {"%ws is %ls", "Name %ws", "Nom %ls", ""},
    {"%S is no %s", "Name %S", "Nom %s", "format"},
    {"%hs and %hS are %s", "%hs and %hS", "%s et %s", ""},
    {"%wc is %C", "Key %wc", "Touche %C", ""},
    {"%wc is %lc", "Key %wc", "Touche %lc", ""},
    {"%wc is no %c", "Key %wc", "Touche %c", "format"},
    {"%C is no %c", "Key %C", "Touche %c", "format"},
    {"%hC is %c", "Key %hC", "Touche %c", ""},
    {"a blank is no flag", "100% sure", "s\xFBr \xE0 100%", ""},
    {"a '%' at the end", "50%", "50 %", ""},
    // newline
    {"same \\n", "Line\\nnext", "Ligne\\nsuivante", ""},
    {"\\n lost at the very end", "Done\\n", "Fini", "newline"},
    {"an extra \\n", "One line", "Une\\nligne", "newline"},
    {"\\\\n is a backslash and an n", "C:\\\\new", "C:\\\\nouveau", ""},
    {"\\n after a doubled backslash in the source only", "C:\\\\new", "Nouveau", ""},
    {"\\n after a doubled backslash in the translation only", "New folder", "C:\\\\nouveau", ""},
    {"a doubled backslash, then \\n", "C:\\\\\\nnew", "C:\\\\nouveau", "newline"},
    // accel
    {"one key each", "&Open", "&Ouvrir", ""},
    {"the key lost", "&Open", "Ouvrir", "accel"},
    {"two keys", "Save &As file", "&Enregistrer &sous", "accel"},
    {"a key where the source has none", "Open", "&Ouvrir", "accel"},
    {"&& is a literal '&'", "Tom && Jerry", "Tom && Jerry (VF)", ""},
    {"&& beside a key", "&Find && Replace", "&Chercher && remplacer", ""},
    {"&& is not a key the translation adds", "Find and replace", "Chercher && remplacer", ""},
    {"a trailing '&' marks no key", "Open&", "Ouvrir", ""},
    {"&& before a letter in the source only", "R&&D costs", "Frais de recherche", ""},
    {"&& before a letter in the translation only", "Research costs", "Frais de R&&D", ""},
    {"&& alone", "&&", "&&", ""},
    {"&& alone, a lone '&' in the translation", "&&", "&", "accel"},
    {"a lone '&' in both", "&", "&", ""},
    {"a key beside && before a letter", "&Research && R&&D", "&Recherche && R&&D", ""},
    {"&& at the very end is literal", "Tom &&", "Tom et &&", ""},
    {"a lone '&' added at the very end", "Open", "Ouvrir&", "accel"},
    {"a lone '&' at the very end of both", "Open&", "Ouvrir&", ""},
    {"&& and then a lone '&' at the very end", "Save file", "Enregistrer&&&", "accel"},
    {"a lone '&' before the tab", "Open\\tCtrl+O", "Ouvrir&\\tCtrl+O", "accel"},
    {"a lone '&' before a TAB character", "Open\tCtrl+O", "Ouvrir&\tCtrl+O", "accel"},
    {"a key and a lone '&' before the tab", "&Open\\tCtrl+O", "&Ouvrir&\\tCtrl+O", "accel"},
    {"a '&' before a blank marks no key", "Drag & drop", "Glisser-d\xE9poser", ""},
    // shortcut
    {"the same shortcut", "&Open...\\tCtrl+O", "&Ouvrir...\\tCtrl+O", ""},
    {"the shortcut lost", "&Open...\\tCtrl+O", "&Ouvrir...", "shortcut"},
    {"the shortcut changed", "&Open...\\tCtrl+O", "&Ouvrir...\\tCtrl+U", "shortcut"},
    {"a TAB character as the tab", "&Open\tCtrl+O", "&Ouvrir\tCtrl+O", ""},
    {"a tab with an empty shortcut kept", "Open\\t", "Ouvrir\\t", ""},
    {"a tab with an empty shortcut lost", "Open\\t", "Ouvrir", "shortcut"},
    {"a shortcut added after a source's bare tab", "Open file\\t", "Ouvrir\\tCtrl+O", "shortcut"},
    {"a shortcut added after a source's bare TAB character", "Open file\t", "Ouvrir\tCtrl+O", "shortcut"},
    // blanks (warning)
    {"trailing blank lost", "Name: ", "Nom :", "blanks"},
    {"leading blank added", "Name", " Nom", "blanks"},
    {"same blanks", "Name: ", "Nom : ", ""},
    // length (warning)
    {"twice a short source is fine", "Open", "Ouvrir12", ""},
    {"more than twice a short source", "OK", "D'accord", "length"},
    {"1.5 times a long source is fine", "Delete the selected items", "Supprimer les \xE9l\xE9ments choisis", ""},
    {"more than 1.5 times a long source", "Delete all selected items", "Supprimer tous les \xE9l\xE9ments qui sont choisis", "length"},
    // unchanged (warning)
    {"unchanged: letters and two words", "Open file", "Open file", "unchanged"},
    {"unchanged: words split by \\n", "Line\\nnext", "Line\\nnext", "unchanged"},
    {"unchanged: words split by a tab", "Open\\tCtrl+O", "Open\\tCtrl+O", "unchanged"},
    {"unchanged: letters beyond ASCII", "\xC9t\xE9 \xE0", "\xC9t\xE9 \xE0", "unchanged"},
    {"one word may stay", "Version", "Version", ""},
    {"one word and its \\n may stay", "Done\\n", "Done\\n", ""},
    {"one word between blanks may stay", " OK ", " OK ", ""},
    {"no letters: numbers", "1 / 2", "1 / 2", ""},
    {"no letters: conversions", "%ls - %hd", "%ls - %hd", ""},
    {"no letters: inserts", "%1!s! %2", "%1!s! %2", ""},
    {"no letters: backslash sequences", "1\\n2 - 3\\t", "1\\n2 - 3\\t", ""},
    {"no letters: dashes beyond ASCII", "\x96 \x97", "\x96 \x97", ""},
    {"another letter case is a change", "Open file", "Open File", ""},
    // punctuation (warning)
    {"':' kept after a blank", "Open:", "Ouvrir :", ""},
    {"':' lost", "Name:", "Nom", "punctuation"},
    {"':' becomes '?'", "Name:", "Nom ?", "punctuation"},
    {"'...' kept", "Save as...", "Enregistrer sous...", ""},
    {"'...' kept as the ellipsis character", "Save as...", "Enregistrer sous\x85", ""},
    {"the ellipsis character kept as '...'", "Save file as\x85", "Enregistrer sous...", ""},
    {"the ellipsis character lost", "Save as\x85", "Enregistrer sous", "punctuation"},
    {"'...' becomes '.'", "Wait...", "Attendez.", "punctuation"},
    {"'?' kept after a blank", "Quit?", "Quitter ?", ""},
    {"'?' lost", "Quit?", "Quitter", "punctuation"},
    {"'!' becomes '.'", "Done!", "Fini.", "punctuation"},
    {"a blank after the translation's ':'", "Name:", "Nom : ", "blanks"},
    {"a blank after the source's ':'", "Name: ", "Nom", "blanks punctuation"},
    {"'.' is not compared", "Open file.", "Ouvrir le fichier", ""},
    {"the translation may add a mark", "Name", "Nom :", ""},
    {"':' kept before the tab", "Find:\\tCtrl+F", "Chercher :\\tCtrl+F", ""},
    {"':' lost before the tab", "Find:\\tCtrl+F", "Chercher\\tCtrl+F", "punctuation"},
    {"'...' lost before a TAB character", "Open...\tCtrl+O", "Ouvrir\tCtrl+O", "punctuation"},
    {"the shortcut's own '?' is not compared", "Help\\tShift+?", "Aide\\tMaj+F1", "shortcut"},
    {"a translation without its tab is compared whole", "Find:\\tCtrl+F", "Chercher :", "shortcut"},
    // double-space (warning)
    {"two blanks added", "Open file", "Ouvrir  fichier", "double-space"},
    {"two blanks kept", "Name:  %s", "Nom :  %s", ""},
    {"three blanks where the source has two", "a  b", "a   b", ""},
    {"one place more than the source", "a  b c", "a  b  c", "double-space"},
    {"blanks at the ends are the blanks rule's", "Name", "Nom  ", "blanks"},
    {"leading blanks too", "Name", "  Nom", "blanks"},
    // several rules, in rule order
    {"every rule at once", "&Save %d\\n\\tF2", " Enregistrer %s &x &y maintenant", "format newline accel shortcut blanks length"},
};

// Runs each row through Codes, which also holds CheckBits against Check. A new row thus tests both
// ways of checking without further code.
TEST(TranslationCheck, RuleTable)
{
    // EXPECT lets the remaining rows run after a failure. The expected value is a plain pointer,
    // but the other side is a std::string, so the contents are compared and not the addresses.
    for (const RuleCase& c : RULE_CASES)
        EXPECT_EQ(c.codes, Codes(c.source, c.translation)) << c.comment << ": '" << c.source << "' / '"
                                                           << c.translation << "'";
}

// A rule that is switched off must not report, and the remaining ones must find the same as
// before. The texts are those of the last row of RULE_CASES, which breaks six rules when all are
// on.
TEST(TranslationCheck, OnlyTheGivenRules)
{
    // This source has 14 characters and one key letter, its translation 32 characters and two key
    // letters. That breaks the length rule (32 is more than 28) and the accel rule, the two that
    // are asked for first.
    const char* pszSource = "&Save %d\\n\\tF2";
    const char* pszTranslation = " Enregistrer %s &x &y maintenant";
    EXPECT_EQ("accel length", Codes(pszSource, pszTranslation, (1u << CHECK_ACCEL) | (1u << CHECK_LENGTH)));
    // An empty mask means no rules, not a default set, so even this pair gives no finding.
    EXPECT_EQ("", Codes(pszSource, pszTranslation, 0));
}

// Holds the wording of the messages, not just the rule that strikes. Conversions are quoted as
// they are written: "%-5.2lf" keeps its flag, width and precision in the message, although the
// format rule ignores these when it compares two conversions.
TEST(TranslationCheck, MessagesNameWhatDiffers)
{
    // The struct has no name because it serves this table only. A row must break the rule it is
    // about before any other in rule order, since Message shows the first problem alone.
    const struct
    {
        const char* source;
        const char* translation;
        // The complete message, compared character by character, so a change of wording in the
        // check has to be made here as well. The texts also carry the singular and plural forms,
        // such as "1 blank" and "2 blanks".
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
        // The conversions named whole: a parser that stops early or reads on shows in the piece.
        {"%hhu items", "\xE9l\xE9ments", "translation lacks %hhu"},
        {"%I64d bytes", "octets", "translation lacks %I64d"},
        {"%lld rows", "%ld lignes", "translation has %ld where the source has %lld"},
        {"Name %ls", "Nom %s", "translation has %s where the source has %ls"},
        {"Key %wc", "Touche %c", "translation has %c where the source has %wc"},
        {"%1!d! files", "%1!s! fichiers", "translation has %1!s! where the source has %1!d!"},
        {"%1!-10s! and %2!I64u!", "%1!-10s!", "translation lacks %2!I64u!"},
        {"Open", "Ouvrir&", "a lone & ends the translation"},
        {"Open\\tCtrl+O", "Ouvrir&\\tCtrl+O", "a lone & ends the translation before its tab"},
        {"Open\\t", "Ouvrir\\tCtrl+O", "translation adds the shortcut 'Ctrl+O' after the tab that ends the source"},
        {"Open file", "Open file", "translation is the same as the source"},
        {"Name:", "Nom", "the source ends in ':', the translation does not"},
        {"Save as\x85", "Enregistrer sous", "the source ends in '...', the translation does not"},
        {"Find?\\tF3", "Chercher\\tF3", "the source ends in '?' before its tab, the translation does not"},
        {"Open the file", "Ouvrir  le fichier", "translation has two blanks in a row ('Ouvrir  le'), the source none"},
        {"a  b c d", "x  y  z  w", "translation has two blanks in a row in 3 places ('x  y' the first), the source in 1"},
    };
    // The loop uses auto since the row type cannot be named. The pair is added to the output
    // because the message alone often does not tell which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(c.message, Message(c.source, c.translation)) << c.source << " / " << c.translation;
}

// The length rule's edges: twice a source of up to 20 characters, 1.5 times a longer one, each limit
// itself allowed.
TEST(TranslationCheck, LengthEdges)
{
    // Rows give lengths in place of texts, so that the numbers on both sides of a limit stand next
    // to each other. A source of 20 may grow to 40, while one of 21 may only grow to 31, so one
    // more character in the source lowers the limit.
    const struct
    {
        int source, translation;
        const char* codes;
    } cases[] = {
        {10, 20, ""},       {10, 21, "length"}, // twice, and one more
        {20, 35, ""},       {20, 40, ""},       {20, 41, "length"}, // 20 characters still take twice
        {21, 31, ""},       {21, 32, "length"}, // 21 take 1.5 times (31.5)
        {22, 33, ""},       {22, 34, "length"}, // exactly 1.5 times
        {1, 2, ""},         {1, 3, "length"},
    };
    for (const auto& c : cases)
    {
        // Each text is a single run of one letter, with no blank, mark, '&', '%' or backslash, so
        // nothing but its length can break a rule. The two letters differ, so the translation is
        // not a copy of the source.
        const std::string source(static_cast<size_t>(c.source), 'a');
        const std::string translation(static_cast<size_t>(c.translation), 'b');
        EXPECT_EQ(c.codes, Codes(source.c_str(), translation.c_str())) << c.source << " / " << c.translation;
    }
    // The message names the limit that was used, which shows the switch between 20 and 21
    // characters: "twice" here and "1.5 times" in the next one. The temporary strings live until
    // the end of the full expression, so the pointers from c_str() hold during the call.
    EXPECT_EQ("translation has 41 characters, more than twice the 20 of the source",
              Message(std::string(20, 'a').c_str(), std::string(41, 'b').c_str()));
    EXPECT_EQ("translation has 32 characters, more than 1.5 times the 21 of the source",
              Message(std::string(21, 'a').c_str(), std::string(32, 'b').c_str()));
    // 43 is also more than twice 21, which is 42, but the message still speaks of 1.5 times. The
    // length of the source alone chooses the limit, not how far the translation exceeds it.
    EXPECT_EQ("translation has 43 characters, more than 1.5 times the 21 of the source",
              Message(std::string(21, 'a').c_str(), std::string(43, 'b').c_str()));
}

// Two blanks in a row are found wherever they stand inside a translation, of any length (the search
// takes eight places at a time and the rest one by one).
TEST(TranslationCheck, DoubleBlanksAtEveryPlace)
{
    // Moves a pair of blanks through texts of growing length, so that it falls inside a group of
    // eight, across the border of two (at = 7 puts the blanks at 7 and 8) and into the rest. The
    // bound at + 4 <= n leaves at least one 'x' behind the last blank in both halves of the test;
    // blanks at the ends of a text belong to the blanks rule and would not be found here.
    for (int n = 4; n <= 26; n++)
        for (int at = 1; at + 4 <= n; at++)
        {
            // For n = 5 and at = 1 this becomes "x  xx", a pair with a letter on either side.
            std::string translation(static_cast<size_t>(n), 'x');
            translation[static_cast<size_t>(at)] = ' ';
            translation[static_cast<size_t>(at) + 1] = ' ';
            // The source has no blanks, so a single pair in the translation is already one place
            // more than the source has. With as many pairs in the source the rule would stay
            // quiet.
            const std::string source(static_cast<size_t>(n), 'y');
            // Only the double-space rule is switched on, so the expected string depends on the
            // pair alone.
            EXPECT_EQ("double-space", Codes(source.c_str(), translation.c_str(), 1u << CHECK_DOUBLE_SPACE))
                << "'" << translation << "'";
            // Blanks one place apart are no pair.
            translation[static_cast<size_t>(at) + 1] = 'x';
            // Together with the line above this turns "x  xx" into "x x x". It guards against a
            // search that counts blanks in a group of eight without looking whether they are
            // neighbours.
            translation[static_cast<size_t>(at) + 2] = ' ';
            EXPECT_EQ("", Codes(source.c_str(), translation.c_str(), 1u << CHECK_DOUBLE_SPACE))
                << "'" << translation << "'";
        }
}

// Covers the way from a list of codes to a mask, its failures, and the agreement between the rule
// table, FindRule and the errorRules mask.
TEST(TranslationCheck, Codes)
{
    UINT nRules = 0;
    CString strBad;
    EXPECT_TRUE(CTranslationCheck::ParseCodes("format,accel", nRules, strBad));
    EXPECT_EQ((1u << CHECK_FORMAT) | (1u << CHECK_ACCEL), nRules);
    // nRules still holds format and accel from the call before, and the result has neither: a
    // parsed list replaces the mask and is not added to it. Blanks around a code are skipped.
    EXPECT_TRUE(CTranslationCheck::ParseCodes(" length , blanks", nRules, strBad));
    EXPECT_EQ((1u << CHECK_LENGTH) | (1u << CHECK_BLANKS), nRules);

    // A value set beforehand shows whether the good code "format" is stored before "bogus" is
    // refused. That code alone would leave a single bit, and 7 has three.
    nRules = 7;
    EXPECT_FALSE(CTranslationCheck::ParseCodes("format,bogus", nRules, strBad));
    // On failure the last argument receives the code that was not recognised, here the second in
    // the list and not the whole list.
    EXPECT_STREQ("bogus", strBad);
    EXPECT_EQ(7u, nRules); // unchanged on failure
    // A list with nothing but a comma is refused and does not count as a choice of no rules. The
    // bad code handed back is then empty.
    EXPECT_FALSE(CTranslationCheck::ParseCodes(",", nRules, strBad));
    EXPECT_STREQ("", strBad);
    // Codes are matched by letter case, so "Format" is unknown although "format" is accepted.
    EXPECT_FALSE(CTranslationCheck::ParseCodes("Format", nRules, strBad));

    // The table: every code found again, errors before warnings.
    for (int i = 0; i < CHECK_RULE_COUNT; i++)
    {
        // Going from number to code and back must end at the same number. Two rules sharing a code
        // would break this, as FindRule could return only one of them for it.
        const CCheckRuleInfo& rule = CTranslationCheck::GetRule(static_cast<CheckRule>(i));
        EXPECT_EQ(i, CTranslationCheck::FindRule(rule.lpszCode, static_cast<int>(strlen(rule.lpszCode))));
        // errorRules and the severity in the table say the same thing twice. A rule added to one
        // and forgotten in the other fails here, with its code in the output.
        EXPECT_EQ(rule.nSeverity == CHECK_ERROR, ((CTranslationCheck::errorRules >> i) & 1) != 0) << rule.lpszCode;
    }
}

// FindError looks at the error rules only and reports through its result whether there was one;
// the message is written when there is.
TEST(TranslationCheck, FirstErrorForTheProgram)
{
    // Filled beforehand to show that a call without a finding leaves the caller's string as it
    // was.
    CString strMessage = "unchanged";
    EXPECT_FALSE(CTranslationCheck::FindError("&Open", "&Ouvrir", strMessage));
    EXPECT_STREQ("unchanged", strMessage);
    // Warnings are no errors.
    EXPECT_FALSE(CTranslationCheck::FindError("OK", "D'accord tout \xE0 fait", strMessage));
    // The translation lacks both the \n and the key letter. The message tells of the \n, because
    // newline comes before accel in rule order.
    EXPECT_TRUE(CTranslationCheck::FindError("&Open %d\\n", "Ouvrir %d", strMessage));
    EXPECT_STREQ("1 \\n in the source, 0 in the translation", strMessage);
    // An empty translation is untranslated and has no error, although the %d of the source is
    // missing from it.
    EXPECT_FALSE(CTranslationCheck::FindError("%d", "", strMessage));
}

// The check that gives bits only finds the rules the full check finds, over random texts made of the
// pieces the rules look at, under every rule alone, the errors and all rules.
TEST(TranslationCheck, BitsOnlyAgreeWithTheFullCheckOnRandomTexts)
{
    // Pieces set side by side also form things that are not in the list: "%" before "%d" reads as
    // "%%d", a literal percent sign and a d, and "%1" before "1" becomes "%11". Short and
    // incomplete pieces such as "%", "&" and "\\" are there for these joins.
    static const char* const pieces[] = {
        "%d", "%s", "%ls", "%lld", "%I64d", "%1$s", "%2$d", "%1", "%2", "%1!d!", "%1!s!", "%%", "%", "&", "&&",
        "&O", "\\n", "\\", "\\t", "\t", "\\\\", " ", "  ", ":", "...", "\x85", "?", "!", ".", "a", "Word",
        "Ctrl+O", "\xE9t\xE9", "1"};
    const int nPieces = static_cast<int>(sizeof(pieces) / sizeof(pieces[0]));
    // The fixed seed makes each run use the same texts, so a failure can be repeated. Adding a
    // piece or changing the order of the draws changes the texts that come after.
    std::mt19937 random(19);
    // Joins 0 to nMax pieces, both ends included, so empty texts occur and take the path of the
    // untranslated. The generator is captured by reference; a copy would start each text from the
    // same state.
    auto text = [&](int nMax) {
        std::string str;
        for (int n = static_cast<int>(random() % static_cast<unsigned>(nMax + 1)); n > 0; n--)
            str += pieces[random() % nPieces];
        return str;
    };
    // Next to the two combined masks each rule gets one of its own. A rule in CheckBits that
    // relied on work done for another would agree under allRules and fail when it stands alone.
    std::vector<UINT> masks = {CTranslationCheck::allRules, CTranslationCheck::errorRules};
    for (int i = 0; i < CHECK_RULE_COUNT; i++)
        masks.push_back(1u << i);
    // The four ways of making a translation take turns, 5000 rounds each. Purely random pairs
    // would seldom be equal or share an end, so the rules that depend on this would hardly be
    // tried.
    for (int k = 0; k < 20000; k++)
    {
        const std::string source = text(8);
        std::string translation;
        // The third way keeps the second half of the source, counted in bytes, so the cut can fall
        // inside a piece: "%I64d" has 5 bytes and leaves "64d". An empty source is no problem,
        // since substr accepts a start equal to the size.
        switch (k % 4)
        {
        case 0: translation = source; break;                        // unchanged
        case 1: translation = source + text(2); break;              // something added at the end
        case 2: translation = text(2) + source.substr(source.size() / 2); break;
        default: translation = text(10); break;
        }
        for (UINT nRules : masks)
        {
            CCheckProblem problems[CHECK_RULE_COUNT];
            // Uses the form of Check that takes lengths, while Codes goes through the one for
            // zero-terminated texts. Between them the tests cover both.
            const int n = CTranslationCheck::Check(source.data(), static_cast<int>(source.size()), translation.data(),
                                                   static_cast<int>(translation.size()), nRules, problems);
            // Starts at zero for each mask, so that findings under one mask do not carry over to
            // the next.
            UINT nBits = 0;
            for (int i = 0; i < n; i++)
                nBits |= 1u << problems[i].nRule;
            // ASSERT ends the test at the first difference, as one fault could otherwise print
            // thousands of lines. The output gives both texts and the mask in hex, which is enough
            // to turn the case into a row of RULE_CASES.
            ASSERT_EQ(nBits, CTranslationCheck::CheckBits(source.data(), static_cast<int>(source.size()),
                                                          translation.data(), static_cast<int>(translation.size()),
                                                          nRules))
                << "'" << source << "' / '" << translation << "' under 0x" << std::hex << nRules;
        }
    }
}

// Texts that end inside a conversion, many conversions, and long texts are taken without harm.
TEST(TranslationCheck, OddAndLongTexts)
{
    // Each text breaks off at another point of the parsing: after the '%', a flag, the precision,
    // a size or the argument number, or before the closing '!' of an insert. The last one is
    // complete and takes its width from a numbered argument.
    const char* odd[] = {"%", "%-", "%5.", "%l", "%1$", "%1!d", "&", "\\", "%*", "%I6", "%hh", "%1$*2$d"};
    for (const char* pszText : odd)
    {
        // A text compared with itself has the same conversions however they are read, so no rule
        // may strike. The unchanged rule stays quiet too, as none of these texts has two words.
        EXPECT_EQ("", Codes(pszText, pszText)) << pszText;
        // The result is dropped because the point is that the call returns. Codes still compares
        // Check with CheckBits inside, so a difference between them on these texts fails the test.
        Codes("x", pszText);
    }
    // Makes 40 conversions of three characters each, 120 in all, beginning with "%s " and ending
    // with "%d ".
    std::string many;
    for (int i = 0; i < 40; i++)
        many += (i % 2) ? "%d " : "%s ";
    EXPECT_EQ("", Codes(many.c_str(), many.c_str()));
    // Cutting three characters removes exactly the last "%d ". The text still ends in a blank, so
    // the blanks rule finds nothing and format is the only code expected.
    std::string fewer = many.substr(0, many.size() - 3);
    // The difference lies in the 40th conversion. A check that kept only a smaller, fixed number
    // of them would take the two texts for equal.
    EXPECT_EQ("format", Codes(many.c_str(), fewer.c_str()));
    EXPECT_EQ("translation lacks %d", Message(many.c_str(), fewer.c_str()));
}

} // namespace
