// Tests of the dictionary file: the written bytes, reading back, the header rules, the reader flags,
// safe saving and malformed files.
#include "dictionary/CTextFile.h"

#include "DictionaryTestUtil.h"

#include <random>

#include <cctype>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

using namespace dicttest;

namespace
{
// The time line of a written file: ";dd.mm.yyyy hh:mm.ss" with plausible fields.
::testing::AssertionResult IsTimeLine(const std::string& line)
{
    // In the shape a 'd' stands for one decimal digit, and every other character must appear
    // exactly as written.
    const char* shape = ";dd.dd.dddd dd:dd.dd";
    // The length must match first: the loop indexes both strings with one counter, and the fixed
    // substr offsets below need all 20 characters.
    if (line.size() != strlen(shape))
        return ::testing::AssertionFailure() << "'" << line << "' has the wrong length";
    for (size_t i = 0; i < line.size(); i++)
    {
        // The cast matters because isdigit has undefined behaviour for a negative char, which
        // bytes from 0x80 up can be.
        bool ok = shape[i] == 'd' ? isdigit(static_cast<unsigned char>(line[i])) != 0 : line[i] == shape[i];
        if (!ok)
            return ::testing::AssertionFailure() << "'" << line << "' differs at " << i;
    }
    // The shape check has already proved these positions to be digits, so std::stoi can't throw
    // here and no field can be negative.
    int day = std::stoi(line.substr(1, 2)), month = std::stoi(line.substr(4, 2)),
        year = std::stoi(line.substr(7, 4)), hour = std::stoi(line.substr(12, 2)),
        minute = std::stoi(line.substr(15, 2)), second = std::stoi(line.substr(18, 2));
    // A second of 60 passes, which leaves room for a leap second. The day is only held to 1..31,
    // whatever the month.
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 2000 || hour > 23 || minute > 59 || second > 60)
        return ::testing::AssertionFailure() << "'" << line << "' is not a time";
    return ::testing::AssertionSuccess();
}

// Splits a written file at its time line (line 5) and checks it; returns the bytes with the time
// line replaced by ";TIME".
std::string WithoutTime(const std::string& bytes)
{
    // After four rounds start stands just behind the fourth CR LF, on the first byte of the time
    // line.
    size_t start = 0;
    for (int i = 0; i < 4; i++)
    {
        start = bytes.find("\r\n", start);
        // The marker text goes back to the caller's EXPECT_EQ, so a file that is too short shows
        // up as a readable mismatch.
        if (start == std::string::npos)
            return "<fewer than 5 lines>";
        start += 2;
    }
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos)
        return "<no end of the time line>";
    // An ASSERT macro can't be used in a function that returns a value, so a bad time is recorded
    // here and the caller's comparison still runs.
    EXPECT_TRUE(IsTimeLine(bytes.substr(start, end - start)));
    // The tail starts at the time line's own CR LF, so expected strings carry ";TIME\r\n" and then
    // the blank line.
    return bytes.substr(0, start) + ";TIME" + bytes.substr(end);
}

// Stores the pairs in the table and then rebuilds the arrays and rows from it. Without the
// rebuild, tests that look at rows or save would not see the new entries.
void Fill(CDictionary& d, const std::vector<std::pair<std::string, std::string>>& entries)
{
    for (auto& e : entries)
        d.StoreEntry(CString(e.first.c_str()), CString(e.second.c_str()));
    d.RebuildFromTable();
}

// Being sorted and unique by source, the map lets tests compare contents without depending on the
// dictionary's storage order.
typedef std::map<std::string, std::string> EntryMap;
} // namespace

TEST(DictionarySave, WrittenBytes)
{
    CTestFolder dir;
    CDictionary d;
    d.SetLanguage("French");
    d.SetNote("draft");
    Fill(d, {{"Open", "Ouvrir"}, {"Close", ""}});
    std::string path = dir.Path("fr.dic");
    ASSERT_TRUE(d.Save(path.c_str()));
    EXPECT_EQ("[Vocabra 1.0]\r\n[French]\r\n[]\r\n[draft]\r\n;TIME\r\n\r\n"
              "Close\r\n\r\n"
              "Open\r\nOuvrir\r\n\r\n",
              WithoutTime(ReadFileBytes(path)));
    EXPECT_EQ(std::vector<std::string>({"fr.dic"}), dir.Names()); // no temp file left behind

    CDictionary e;
    std::string empty = dir.Path("empty.dic");
    ASSERT_TRUE(e.Save(empty.c_str()));
    EXPECT_EQ("[Vocabra 1.0]\r\n[]\r\n[]\r\n[]\r\n;TIME\r\n\r\n", WithoutTime(ReadFileBytes(empty)));
}

TEST(DictionarySave, TextsAreWrittenAsTheyAre)
{
    CTestFolder dir;
    CDictionary d;
    d.SetAuthor("A %s \xE9");
    Fill(d, {{"Line one\\nLine two", "Ligne %d\\n"}, {"  padded  ", "trail  "}, {"\xC9t\xE9", "\xFF"}});
    // Positions follow the table's iteration order; rows are sorted.
    std::string path = dir.Path("t.dic");
    ASSERT_TRUE(d.Save(path.c_str()));
    EXPECT_EQ("[Vocabra 1.0]\r\n[]\r\n[A %s \xE9]\r\n[]\r\n;TIME\r\n\r\n"
              "  padded  \r\ntrail  \r\n\r\n"
              "Line one\\nLine two\r\nLigne %d\\n\r\n\r\n"
              "\xC9t\xE9\r\n\xFF\r\n\r\n",
              WithoutTime(ReadFileBytes(path)));
}

// An LF inside a text (a scanned or edited one) goes out as CR LF wherever it stands: in short and
// long texts, first, last, in a text's last eight bytes and several in a row.
TEST(DictionarySave, LineFeedsInTextsGoOutAsCrLf)
{
    const char* texts[] = {"\n", "ab\ncd", "1234567\n", "12345678\n", "\n12345678abcdefgh", "123456789abcdefg\nh",
                           "123456789abcdef\n\n\nxyz", "no line feed in this longer text at all"};
    for (const char* text : texts)
    {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        CTestFolder dir;
        CDictionary d;
        Fill(d, {{std::string("S") + text, std::string(text) + "T"}});
        std::string path = dir.Path("lf.dic");
        ASSERT_TRUE(d.Save(path.c_str()));
        std::string crlf;
        for (const char* p = text; *p; p++)
            crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
        EXPECT_EQ("[Vocabra 1.0]\r\n[]\r\n[]\r\n[]\r\n;TIME\r\n\r\nS" + crlf + "\r\n" + crlf + "T\r\n\r\n",
                  WithoutTime(ReadFileBytes(path)));
    }
}

TEST(DictionarySave, FilterOnStillWritesEveryEntry)
{
    CTestFolder dir;
    CDictionary d;
    Fill(d, {{"b", "2"}, {"a", ""}, {"d", ""}, {"c", "3"}});
    std::string off = dir.Path("off.dic"), on = dir.Path("on.dic");
    ASSERT_TRUE(d.Save(off.c_str()));
    d.SetNonTranslatedFilter(TRUE);
    ASSERT_EQ(2, d.GetShownCount());
    ASSERT_TRUE(d.Save(on.c_str()));
    EXPECT_EQ(WithoutTime(ReadFileBytes(off)), WithoutTime(ReadFileBytes(on)));
    EXPECT_TRUE(Invariants(d));
    EXPECT_EQ(2, d.GetShownCount()); // saving changes no row
}

TEST(DictionarySave, RowOrderAfterAScanAndEmptySources)
{
    CTestFolder dir;
    CDictionary d;
    Fill(d, {{"b", "2"}, {"d", ""}});
    d.AppendEntry("a");
    std::string path = dir.Path("rows.dic");
    ASSERT_TRUE(d.Save(path.c_str()));
    EXPECT_EQ("[Vocabra 1.0]\r\n[]\r\n[]\r\n[]\r\n;TIME\r\n\r\nb\r\n2\r\n\r\nd\r\n\r\na\r\n\r\n",
              WithoutTime(ReadFileBytes(path)));

    // An entry whose source text is empty is not written.
    CDictionaryProbe::SetSource(d, d.GetEntryAtRow(0), "");
    ASSERT_TRUE(d.Save(path.c_str()));
    EXPECT_EQ("[Vocabra 1.0]\r\n[]\r\n[]\r\n[]\r\n;TIME\r\n\r\nd\r\n\r\na\r\n\r\n", WithoutTime(ReadFileBytes(path)));
}

TEST(DictionaryLoad, ReadsBackWhatWasWritten)
{
    CTestFolder dir;
    CDictionary d;
    d.SetLanguage("French");
    d.SetNote("draft");
    Fill(d, {{"Open", "Ouvrir"}, {"Close", ""}, {"Save &As", "Enregistrer &sous"}, {"x  ", "y  "}});
    std::string path = dir.Path("rt.dic");
    ASSERT_TRUE(d.Save(path.c_str()));

    CDictionary r;
    ASSERT_TRUE(r.Load(path.c_str()));
    ASSERT_TRUE(Invariants(r));
    EXPECT_EQ("French", std::string(r.GetLanguage()));
    EXPECT_EQ("", std::string(r.GetAuthor()));
    EXPECT_EQ("draft", std::string(r.GetNote()));
    EXPECT_EQ(Entries(d), Entries(r));
    EXPECT_EQ(r.GetCount(), r.GetShownCount());
    EXPECT_TRUE(RowsSorted(r, 0, r.GetShownCount()));
}

TEST(DictionaryLoad, EveryEncodingAndLineEnd)
{
    const std::vector<std::string> lines = {"[Vocabra 1.0]", "[Fran\xE7" "ais]", "[Moi]", "[]", ";01.01.2026 00:00.00",
                                            "", "Open", "Ouvrir", "", "Close", "", "\xC9t\xE9", "\xE9t\xE9", ""};
    const EntryMap expected = {{"Open", "Ouvrir"}, {"Close", ""}, {"\xC9t\xE9", "\xE9t\xE9"}};
    const char* ends[] = {"\r\n", "\n", "\r", "\n\r"};
    CTestFolder dir;
    for (const char* end : ends)
    {
        std::string text;
        for (auto& l : lines)
            text += l + end;
        struct
        {
            const char* comment;
            std::string bytes;
        } forms[] = {
            {"ANSI", text},
            {"UTF-16 LE mark", Utf16(text, false, true)},
            {"UTF-16 BE mark", Utf16(text, true, true)},
            {"UTF-16 LE", Utf16(text, false, false)},
            {"UTF-16 BE", Utf16(text, true, false)},
            {"UTF-8 mark", Utf8(text, true)},
        };
        for (auto& f : forms)
        {
            SCOPED_TRACE(std::string(f.comment) + " with line end " + (end[0] == '\r' ? "CR" : "LF") +
                         (end[1] == '\n' ? " LF" : end[1] == '\r' ? " CR" : ""));
            std::string path = dir.Path("enc.dic");
            WriteFileBytes(path, f.bytes);
            CDictionary d;
            ASSERT_TRUE(d.Load(path.c_str()));
            ASSERT_TRUE(Invariants(d));
            EXPECT_EQ("Fran\xE7" "ais", std::string(d.GetLanguage()));
            EXPECT_EQ("Moi", std::string(d.GetAuthor()));
            EXPECT_EQ(expected, Entries(d));
        }
    }
}

TEST(DictionaryLoad, HeaderRules)
{
    struct
    {
        const char* comment;
        std::string bytes;
        bool accepted;
        const char* language;
        const char* author;
        const char* note;
    } cases[] = {
        {"the written tag", "[Vocabra 1.0]\r\n[L]\r\n[A]\r\n[N]\r\n", true, "L", "A", "N"},
        {"another version", "[Vocabra 2.7]\r\n[L]\r\n[A]\r\n[N]\r\n", true, "L", "A", "N"},
        {"the word and a blank", "[Vocabra ]\r\n[L]\r\n[A]\r\n", true, "L", "A", ""},
        {"no blank after the word", "[Vocabra]\r\n[L]\r\n[A]\r\n[N]\r\n", false, "", "", ""},
        {"a blank before the tag", " [Vocabra 1.0]\r\n[L]\r\n[A]\r\n[N]\r\n", false, "", "", ""},
        {"lower case word", "[vocabra 1.0]\r\n[L]\r\n[A]\r\n[N]\r\n", false, "", "", ""},
        {"no closing bracket", "[Vocabra 1.0\r\n[L]\r\n[A]\r\n[N]\r\n", false, "", "", ""},
        {"two lines only", "[Vocabra 1.0]\r\n[L]\r\n", false, "", "", ""},
        {"one line only", "[Vocabra 1.0]", false, "", "", ""},
        {"three lines, no note", "[Vocabra 1.0]\r\n[L]\r\n[A]", true, "L", "A", ""},
        {"bracket text up to the last ']'", "[Vocabra 1.0]\r\n[Fr]ench]\r\nAuthor\r\n[N", true, "Fr]ench", "", ""},
        {"a file of four bytes", "[V]\n", false, "", "", ""},
        {"an empty file", "", false, "", "", ""},
    };
    CTestFolder dir;
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        std::string path = dir.Path("h.dic");
        WriteFileBytes(path, c.bytes);

        CString lang("x"), author("x"), note("x"), resolved;
        EXPECT_EQ(c.accepted, CDictionary::ReadHeader(path.c_str(), lang, author, note, resolved) != FALSE);
        if (c.accepted)
        {
            EXPECT_STREQ(c.language, lang);
            EXPECT_STREQ(c.author, author);
            EXPECT_STREQ(c.note, note);
            EXPECT_EQ(path, std::string(resolved));
        }
        else
        {
            EXPECT_STREQ("x", lang); // a refused header changes nothing
            EXPECT_STREQ("x", note);
        }

        CDictionary d;
        d.StoreEntry("Kept", "k");
        d.RebuildFromTable();
        d.SetLanguage("Old");
        EXPECT_EQ(c.accepted, d.MergeFile(path.c_str(), DRF_OPEN) != FALSE);
        if (!c.accepted)
        {
            EXPECT_EQ((EntryMap{{"Kept", "k"}}), Entries(d));
            EXPECT_EQ("Old", std::string(d.GetLanguage()));
            EXPECT_FALSE(d.Load(path.c_str()));
            EXPECT_EQ(0, d.GetCount()); // a failed open leaves the dictionary empty
            EXPECT_TRUE(d.GetLanguage().IsEmpty());
        }
        EXPECT_TRUE(Invariants(d));
    }
}

TEST(DictionaryLoad, EntryRules)
{
    struct
    {
        const char* comment;
        std::vector<std::string> lines;
        EntryMap entries;
    } cases[] = {
        {"blocks", {"Open", "Ouvrir", "", "Close", "", ""}, {{"Open", "Ouvrir"}, {"Close", ""}}},
        {"a source beginning with '[' is skipped, its translation becomes a source",
         {"[x]", "y", "", "Open", "Ouvrir", ""},
         {{"y", ""}, {"Open", "Ouvrir"}}},
        {"a source beginning with ';' is skipped", {";x", "y", "z", ""}, {{"y", "z"}}},
        {"a translation beginning with ';' is empty", {"Open", ";Ouvrir", ""}, {{"Open", ""}}},
        {"leading blanks of a source go, trailing blanks stay",
         {" \t\v\fOpen  ", " Ouvrir  ", ""},
         {{"Open  ", " Ouvrir  "}}},
        {"a blank-only line is empty and skipped", {"   ", "Open", "Ouvrir", ""}, {{"Open", "Ouvrir"}}},
        {"the last block wins", {"Open", "A", "", "Open", "B", ""}, {{"Open", "B"}}},
        {"a last source without a following line is dropped", {"Open", "Ouvrir", "", "Close"}, {{"Open", "Ouvrir"}}},
        {"blocks need no blank line", {"a", "1", "b", "2"}, {{"a", "1"}, {"b", "2"}}},
        {"case matters", {"Open", "1", "open", "2"}, {{"Open", "1"}, {"open", "2"}}},
    };
    CTestFolder dir;
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        std::string path = dir.Path("e.dic");
        std::string text = DictionaryText("[L]\r\n[A]\r\n[N]\r\n", {});
        for (size_t i = 0; i < c.lines.size(); i++)
            text += c.lines[i] + (i + 1 < c.lines.size() ? "\r\n" : "");
        WriteFileBytes(path, text);
        CDictionary d;
        ASSERT_TRUE(d.Load(path.c_str()));
        ASSERT_TRUE(Invariants(d));
        EXPECT_EQ(c.entries, Entries(d));
    }
}

// The flag table of the reader against one dictionary state and one file.
TEST(DictionaryReader, FlagCombinations)
{
    CTestFolder dir;
    std::string path = dir.Path("other.dic");
    WriteFileBytes(path, DictionaryText("[OL]\r\n[OA]\r\n[ON]\r\n", {"A", "a2", "", "B", "b2", "", "C", "c2", "", "D", "", ""}));
    const EntryMap before = {{"A", "a1"}, {"B", ""}, {"D", "d1"}};
    struct
    {
        UINT flags;
        EntryMap after;
    } cases[] = {
        {0x00, before},
        {DRF_REPLACE, {{"A", "a2"}, {"B", "b2"}, {"D", ""}}},
        {DRF_ADD, {{"A", "a1"}, {"B", ""}, {"C", "c2"}, {"D", "d1"}}},
        {DRF_NEW_UNTRANSLATED, before},
        {DRF_FILL_EMPTY_ONLY, before},
        {DRF_PROPERTIES, before},
        {DRF_REPLACE | DRF_ADD, {{"A", "a2"}, {"B", "b2"}, {"C", "c2"}, {"D", ""}}},
        {DRF_ADD | DRF_NEW_UNTRANSLATED, {{"A", "a1"}, {"B", ""}, {"C", ""}, {"D", "d1"}}},
        {DRF_REPLACE | DRF_FILL_EMPTY_ONLY, {{"A", "a1"}, {"B", "b2"}, {"D", "d1"}}},
        {DRF_REPLACE | DRF_NEW_UNTRANSLATED, {{"A", "a2"}, {"B", "b2"}, {"D", ""}}},
        {DRF_ADD | DRF_FILL_EMPTY_ONLY, {{"A", "a1"}, {"B", ""}, {"C", "c2"}, {"D", "d1"}}},
        {DRF_REPLACE | DRF_ADD | DRF_FILL_EMPTY_ONLY, {{"A", "a1"}, {"B", "b2"}, {"C", "c2"}, {"D", "d1"}}},
        {0x0F, {{"A", "a1"}, {"B", "b2"}, {"C", ""}, {"D", "d1"}}},
        {DRF_OPEN, {{"A", "a2"}, {"B", "b2"}, {"C", "c2"}, {"D", ""}}},
        {0x1F, {{"A", "a1"}, {"B", "b2"}, {"C", ""}, {"D", "d1"}}},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        CDictionary d;
        d.SetLanguage("L");
        d.SetAuthor("A");
        d.SetNote("N");
        Fill(d, {before.begin(), before.end()});
        ASSERT_TRUE(d.ReadEntries(path.c_str(), c.flags));
        EXPECT_EQ(c.after, TableEntries(d));
        EXPECT_EQ(3, d.GetCount()); // the arrays wait for a rebuild
        bool props = (c.flags & DRF_PROPERTIES) != 0;
        EXPECT_EQ(props ? "OL" : "L", std::string(d.GetLanguage()));
        EXPECT_EQ(props ? "OA" : "A", std::string(d.GetAuthor()));
        EXPECT_EQ(props ? "ON" : "N", std::string(d.GetNote()));
        d.RebuildFromTable();
        EXPECT_TRUE(Invariants(d));
        EXPECT_EQ(c.after, Entries(d));
    }
}

// A StoreEntry override sees every accepted entry, in file order.
TEST(DictionaryReader, StoreEntryIsTheOneWayIn)
{
    struct CRecording : CDictionary
    {
        std::vector<std::string> seen;
        void StoreEntry(const CString& s, const CString& t) override
        {
            seen.push_back(std::string(s) + "=" + std::string(t));
            CDictionary::StoreEntry(s, t);
        }
    };
    CTestFolder dir;
    std::string path = dir.Path("s.dic");
    WriteFileBytes(path, DictionaryText("[L]\r\n[A]\r\n[N]\r\n", {"b", "1", "", "a", "", "", "b", "2", ""}));
    CRecording d;
    ASSERT_TRUE(d.Load(path.c_str()));
    EXPECT_EQ(std::vector<std::string>({"b=1", "a=", "b=2"}), d.seen);
}

// Many entries whose source texts come back after a few entries or after many, with texts of every
// length from one byte to several hundred: StoreEntry sees exactly what the rules take, in file order,
// as a model of the rules applied entry by entry expects.
TEST(DictionaryReader, RepeatsAndLongTextsInFileOrder)
{
    struct CRecording : CDictionary
    {
        std::vector<std::string> seen;
        void StoreEntry(const CString& s, const CString& t) override
        {
            seen.push_back(std::string(s) + "=" + std::string(t));
            CDictionary::StoreEntry(s, t);
        }
    };
    // Source and translation lines; the source texts repeat at distances from 1 to 60 entries.
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 700; i++)
    {
        const int k = (i * 37) % 150;
        std::string source = "S" + std::to_string(k) + std::string(static_cast<size_t>((k * 13) % 420), 'a' + k % 26);
        std::string translation;
        if (i % 5 == 1)
            translation = ""; // an empty translation line
        else if (i % 11 == 2)
            translation = ";comment";
        else
            translation = "T" + std::to_string(i) + std::string(static_cast<size_t>((i * 29) % 530), 'x');
        entries.push_back({source, translation});
    }
    std::vector<std::string> lines;
    for (size_t i = 0; i < entries.size(); i++)
    {
        if (i % 9 == 4)
            lines.push_back("; a comment line");
        lines.push_back(entries[i].first);
        lines.push_back(entries[i].second);
        lines.push_back("");
    }
    lines.push_back("Last source without a translation line");
    CTestFolder dir;
    std::string path = dir.Path("many.dic");
    std::string text = DictionaryText("[L]\r\n[A]\r\n[N]\r\n", lines);
    text.erase(text.size() - 2); // no break after the last line
    WriteFileBytes(path, text);

    const EntryMap before = {{"S3" + std::string(39, 'd'), ""}, {"S10" + std::string(130, 'k'), "kept"}, {"S7", "x"}};
    const UINT flags[] = {DRF_OPEN, DRF_GET_NEW_WORDS, DRF_GET_TRANSLATIONS, DRF_REPLACE};
    for (UINT nFlags : flags)
    {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << nFlags);
        EntryMap model = nFlags == DRF_OPEN ? EntryMap() : before;
        std::vector<std::string> expected;
        for (auto& e : entries)
        {
            auto it = model.find(e.first);
            bool take = it != model.end()
                            ? (nFlags & DRF_REPLACE) && (!(nFlags & DRF_FILL_EMPTY_ONLY) || it->second.empty())
                            : (nFlags & DRF_ADD) != 0;
            if (!take)
                continue;
            bool untranslated = it == model.end() && (nFlags & DRF_NEW_UNTRANSLATED);
            std::string value = untranslated || e.second.empty() || e.second[0] == ';' ? "" : e.second;
            expected.push_back(e.first + "=" + value);
            model[e.first] = value;
        }
        CRecording d;
        if (nFlags != DRF_OPEN)
        {
            Fill(d, {before.begin(), before.end()});
            d.seen.clear();
        }
        ASSERT_TRUE(d.ReadEntries(path.c_str(), nFlags));
        EXPECT_EQ(expected, d.seen);
        EXPECT_EQ(model, TableEntries(d));
    }
}

TEST(DictionarySafeSave, ReplacesOnlyAfterAFullWrite)
{
    CTestFolder dir;
    CDictionary d;
    Fill(d, {{"Open", "Ouvrir"}});
    const std::string old = "old contents\r\n";

    // Overwriting an existing file.
    std::string target = dir.Path("d.dic");
    WriteFileBytes(target, old);
    ASSERT_TRUE(d.Save(target.c_str()));
    EXPECT_NE(std::string::npos, ReadFileBytes(target).find("Open\r\nOuvrir\r\n"));
    EXPECT_EQ(std::vector<std::string>({"d.dic"}), dir.Names());

    // A missing folder.
    EXPECT_FALSE(d.Save(dir.Path("missing/d.dic").c_str()));
    EXPECT_EQ(std::vector<std::string>({"d.dic"}), dir.Names());

    // A read-only target stays as it was.
    std::string ro = dir.Path("ro.dic");
    WriteFileBytes(ro, old);
    fs::permissions(ro, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(d.Save(ro.c_str()));
    EXPECT_EQ(old, ReadFileBytes(ro));
    EXPECT_EQ(std::vector<std::string>({"d.dic", "ro.dic"}), dir.Names());

    // The replace itself fails (a folder stands at the target's name): the temp file goes again.
    std::string folder = dir.Path("folder.dic");
    fs::create_directory(folder);
    WriteFileBytes(dir.Path("folder.dic/inside.txt"), old);
    EXPECT_FALSE(d.Save(folder.c_str()));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(old, ReadFileBytes(dir.Path("folder.dic/inside.txt")));
    EXPECT_EQ(std::vector<std::string>({"d.dic", "folder.dic", "ro.dic"}), dir.Names());

    // A temp file that a killed save left behind goes; a file of another name stays.
    std::string busy = dir.Path("busy.dic");
    WriteFileBytes(busy + ".~tv0", old);
    WriteFileBytes(busy + ".bak", old);
    ASSERT_TRUE(d.Save(busy.c_str()));
    EXPECT_FALSE(fs::exists(busy + ".~tv0"));
    EXPECT_EQ(old, ReadFileBytes(busy + ".bak"));

    EXPECT_FALSE(d.Save(""));
    EXPECT_FALSE(d.Save(NULL));
}

// A file written by another program between Load and Save was overwritten without a word: it is refused
// with its reason until the caller says to write over it; a file of another name is saved as usual.
TEST(DictionarySafeSave, FileChangedSinceItWasRead)
{
    CTestFolder dir;
    const std::string path = dir.Path("d.dic");
    const std::string theirs = DictionaryText("[Theirs]\r\n[A]\r\n[N]\r\n", {"Other", "o", ""});
    WriteFileBytes(path, DictionaryText("[Mine]\r\n[A]\r\n[N]\r\n", {"Open", "Ouvrir", ""}));
    CDictionary d;
    ASSERT_TRUE(d.Load(path.c_str()));
    EXPECT_FALSE(d.WasReadIncomplete());
    ASSERT_TRUE(d.Save(path.c_str())); // unchanged: saved
    ASSERT_TRUE(d.Save(path.c_str())); // and again, over what the first save wrote

    WriteFileBytes(path, theirs);
    EXPECT_FALSE(d.Save(path.c_str()));
    EXPECT_EQ(CSafeSaveFile::problemChanged, d.GetSaveProblem());
    EXPECT_EQ("the file has been changed by another program since it was read", std::string(d.GetSaveReason()));
    EXPECT_EQ(theirs, ReadFileBytes(path));
    EXPECT_EQ(std::vector<std::string>({"d.dic"}), dir.Names());

    ASSERT_TRUE(d.Save(dir.Path("copy.dic").c_str()));
    EXPECT_EQ(CSafeSaveFile::problemNone, d.GetSaveProblem());
    EXPECT_EQ(theirs, ReadFileBytes(path));
    // The copy is the dictionary's file now; the changed one may be written over when asked.
    ASSERT_TRUE(d.Save(path.c_str(), DSF_OVERWRITE_CHANGED));
    EXPECT_NE(std::string::npos, ReadFileBytes(path).find("Open\r\nOuvrir"));
    ASSERT_TRUE(d.Save(path.c_str()));

    // After Clear the dictionary has no file: nothing to compare with.
    WriteFileBytes(path, theirs);
    d.Clear();
    EXPECT_TRUE(d.GetFilePath().IsEmpty());
    EXPECT_TRUE(d.Save(path.c_str()));
}

#ifndef _WIN32
namespace
{
// Cuts its file short at the first entry it is handed, while the reader is still far from the end.
class CTruncatingDictionary : public CDictionary
{
public:
    std::string path;
    bool bCut = false;
    void StoreEntry(const CString& strSource, const CString& strTranslation) override
    {
        if (!bCut)
            fs::resize_file(path, 100);
        bCut = true;
        CDictionary::StoreEntry(strSource, strTranslation);
    }
};
} // namespace

// A file truncated while it was read gave a partial dictionary that was written back (5.6M of 10M
// entries): the read is known to be incomplete and saving over the file is refused.
TEST(DictionarySafeSave, FileTruncatedWhileItWasRead)
{
    CTestFolder dir;
    std::vector<std::string> lines;
    for (int i = 0; i < 20000; i++)
    {
        lines.push_back("Source " + std::to_string(i));
        lines.push_back("Translation " + std::to_string(i));
        lines.push_back("");
    }
    CTruncatingDictionary d;
    d.path = dir.Path("d.dic");
    WriteFileBytes(d.path, DictionaryText("[L]\r\n[A]\r\n[N]\r\n", lines));
    ASSERT_TRUE(d.Load(d.path.c_str()));
    ASSERT_TRUE(d.bCut);
    EXPECT_LT(d.GetCount(), 20000);
    EXPECT_TRUE(d.WasReadIncomplete());
    const std::string cut = ReadFileBytes(d.path);
    EXPECT_FALSE(d.Save(d.path.c_str()));
    EXPECT_EQ(CSafeSaveFile::problemChanged, d.GetSaveProblem());
    EXPECT_EQ("the file was changed by another program while it was being read", std::string(d.GetSaveReason()));
    EXPECT_EQ(cut, ReadFileBytes(d.path));
    EXPECT_TRUE(d.Save(d.path.c_str(), DSF_OVERWRITE_CHANGED));
    EXPECT_FALSE(d.WasReadIncomplete());
}
#endif

#ifndef _WIN32
// A write that fails half-way (the file size limit of the process, natively): the old file stays.
TEST(DictionarySafeSave, FailedWriteKeepsTheOldFile)
{
    CTestFolder dir;
    CDictionary d;
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 20000; i++)
        entries.push_back({"Source text number " + std::to_string(i), "Translation " + std::to_string(i)});
    Fill(d, entries);
    std::string target = dir.Path("big.dic");
    const std::string old = "old contents\r\n";
    WriteFileBytes(target, old);

    struct rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 100000;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    BOOL ok = d.Save(target.c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(ok);
    // The reason used to be lost to the clean-up that came after the failed write.
    EXPECT_EQ("the file is too large", std::string(d.GetSaveReason()));
    EXPECT_EQ(old, ReadFileBytes(target));
    EXPECT_EQ(std::vector<std::string>({"big.dic"}), dir.Names());
    ASSERT_TRUE(d.Save(target.c_str())); // and with room it saves
    EXPECT_GT(ReadFileBytes(target).size(), 100000u);
}

// The same for a dictionary big enough to be written in pieces by several threads: the write fails
// after the first pieces, and the save with it.
TEST(DictionarySafeSave, FailedWriteOfABigDictionaryKeepsTheOldFile)
{
    CTestFolder dir;
    CDictionary d;
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 150000; i++)
        entries.push_back({"Source text number " + std::to_string(i), "Translation " + std::to_string(i)});
    Fill(d, entries);
    std::string target = dir.Path("big.dic");
    const std::string old = "old contents\r\n";
    WriteFileBytes(target, old);

    struct rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 2000000;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    BOOL ok = d.Save(target.c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(ok);
    EXPECT_EQ(old, ReadFileBytes(target));
    EXPECT_EQ(std::vector<std::string>({"big.dic"}), dir.Names());
}
#endif

// A dictionary big enough to be written in pieces by several threads: the bytes are the rows in
// order, each entry once, with the filter off and on, and texts with an LF among them.
TEST(DictionarySave, BigDictionaryWrittenInPieces)
{
    CTestFolder dir;
    CDictionary d;
    d.SetLanguage("L");
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 150000; i++)
    {
        std::string source = "Source " + std::to_string((i * 7919) % 150000) + (i % 1000 == 5 ? "\nsecond line" : "");
        entries.push_back({source, i % 3 == 0 ? "" : "Translation " + std::to_string(i)});
    }
    Fill(d, entries);
    std::string expected = "[Vocabra 1.0]\r\n[L]\r\n[]\r\n[]\r\n;TIME\r\n\r\n";
    for (int r = 0; r < d.GetShownCount(); r++)
    {
        for (const CEntryText& text : {d.GetSource(d.GetEntryAtRow(r)), d.GetTranslation(d.GetEntryAtRow(r))})
        {
            if (text.IsEmpty())
                continue;
            for (const char* p = text; *p; p++)
                expected += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
            expected += "\r\n";
        }
        expected += "\r\n";
    }
    std::string path = dir.Path("big.dic");
    ASSERT_TRUE(d.Save(path.c_str()));
    EXPECT_TRUE(WithoutTime(ReadFileBytes(path)) == expected);
    d.SetNonTranslatedFilter(TRUE);
    ASSERT_EQ(50000, d.GetShownCount());
    ASSERT_TRUE(d.Save(path.c_str()));
    EXPECT_TRUE(WithoutTime(ReadFileBytes(path)) == expected);
}

namespace
{
// State shared between the test and the open hook: the file to delete, the opens counted so far,
// and the number of the open at which it disappears.
struct VanishContext
{
    std::string path;
    int opens = 0;
    int vanishAt = 2;
};

void VanishOnOpen(LPCSTR, void* pContext)
{
    VanishContext* c = static_cast<VanishContext*>(pContext);
    // The counter is raised before the comparison, so with vanishAt = 2 the header read still
    // finds the file and the entry read does not.
    if (++c->opens == c->vanishAt)
    {
        // With an error_code fs::remove does not throw, so no exception can pass from the hook
        // into the reader.
        std::error_code ec;
        fs::remove(c->path, ec);
    }
}
} // namespace

// The file is gone between the header read and the entry read: nothing changes.
TEST(DictionaryMalformed, FileVanishesBetweenTheTwoOpens)
{
    CTestFolder dir;
    VanishContext ctx;
    ctx.path = dir.Path("v.dic");
    CDictionary d;
    d.SetLanguage("Mine");
    Fill(d, {{"Kept", "k"}});

    for (UINT flags : {UINT(DRF_OPEN), UINT(DRF_GET_NEW_WORDS), UINT(DRF_GET_TRANSLATIONS)})
    {
        WriteFileBytes(ctx.path, DictionaryText("[Theirs]\r\n[A]\r\n[N]\r\n", {"New", "n", ""}));
        ctx.opens = 0;
        CTextFile::SetOpenHook(VanishOnOpen, &ctx);
        BOOL ok = d.MergeFile(ctx.path.c_str(), flags);
        CTextFile::SetOpenHook(NULL, NULL);
        EXPECT_EQ(2, ctx.opens);
        EXPECT_FALSE(ok);
        EXPECT_EQ("Mine", std::string(d.GetLanguage()));
        EXPECT_EQ((EntryMap{{"Kept", "k"}}), Entries(d));
        EXPECT_TRUE(Invariants(d));
    }
}

// Malformed files after a valid header: the reader neither crashes nor reads outside a buffer
// (the sanitizers watch), and the model stays consistent.
TEST(DictionaryMalformed, GarbageAfterAHeader)
{
    CTestFolder dir;
    unsigned int seed = 99;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<char>(seed >> 24);
    };
    std::string binary;
    for (int i = 0; i < 400000; i++)
        binary += next();
    std::string header = "[Vocabra 1.0]\r\n[L]\r\n[A]\r\n[N]\r\n";
    std::string tenMB(10 * 1024 * 1024, 's');
    struct
    {
        const char* comment;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"binary data", header + binary, true},
        {"binary data only", binary, false},
        {"NUL bytes", header + std::string(100000, '\0') + "\r\nx\r\ny", true},
        {"lone CR at the end", header + "a\r\nb\r", true},
        {"UTF-16 with an odd byte", Utf16(header + "a\r\nb\r\n", false, true) + "\x7F", true},
        {"UTF-16 BE, binary tail", Utf16(header, true, true) + binary, true},
        {"a 10 MB source line", header + tenMB + "\r\nt\r\n\r\nOpen\r\nOuvrir\r\n", true},
        {"a 10 MB translation line", header + "Open\r\n" + tenMB + "\r\n", true},
        {"a 10 MB header line", "[Vocabra 1.0]\r\n[" + tenMB + "]\r\n[A]\r\n", true},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        std::string path = dir.Path("m.dic");
        ASSERT_TRUE(WriteFileBytes(path, c.bytes)); // (a full disk must not look like a reader fault)
        CDictionary d;
        EXPECT_EQ(c.loads, d.Load(path.c_str()) != FALSE);
        EXPECT_TRUE(Invariants(d));
        EXPECT_TRUE(RowsSorted(d, 0, d.GetShownCount()));
        d.SetNonTranslatedFilter(TRUE);
        EXPECT_TRUE(Invariants(d));
        EXPECT_TRUE(d.MergeFile(path.c_str(), DRF_GET_NEW_WORDS) == c.loads);
        EXPECT_TRUE(Invariants(d));
    }

    // The long lines arrive whole.
    std::string path = dir.Path("long.dic");
    ASSERT_TRUE(WriteFileBytes(path, header + tenMB + "\r\nt\r\n\r\nOpen\r\n" + tenMB + "\r\n"));
    CDictionary d;
    ASSERT_TRUE(d.Load(path.c_str()));
    EntryMap e = Entries(d);
    // (compared without printing the 10 MB texts when they differ)
    EXPECT_EQ(1u, e.count(tenMB));
    EXPECT_EQ("t", e[tenMB]);
    EXPECT_EQ(tenMB.size(), e["Open"].size());
    EXPECT_TRUE(e["Open"] == tenMB);
}

// Opening reads into a new dictionary and swaps it in: each side afterwards holds all of the other's
// state, the file it came from included, so that Save still refuses a file changed since it was read.
TEST(DictionarySwap, ExchangesEverything)
{
    CTestFolder dir;
    const std::string path = dir.Path("read.dic");
    WriteFileBytes(path, DictionaryText("[French]\r\n[Me]\r\n[N]\r\n", {"Open", "Ouvrir", "", "Exit", "", ""}));
    CDictionary read;
    ASSERT_TRUE(read.Load(path.c_str()));
    CDictionary edited;
    edited.SetLanguage("German");
    edited.StoreEntry("a", "");
    edited.StoreEntry("b", "B");
    edited.StoreEntry("c", "");
    edited.RebuildFromTable();
    edited.SetNonTranslatedFilter(TRUE);

    edited.Swap(read);
    EXPECT_TRUE(Invariants(edited));
    EXPECT_TRUE(Invariants(read));
    EXPECT_EQ(EntryMap({{"Exit", ""}, {"Open", "Ouvrir"}}), Entries(edited));
    EXPECT_EQ(Entries(edited), TableEntries(edited));
    EXPECT_EQ("French", std::string(edited.GetLanguage()));
    EXPECT_EQ(1, edited.GetUntranslatedCount());
    EXPECT_FALSE(edited.IsFiltered());
    EXPECT_EQ(EntryMap({{"a", ""}, {"b", "B"}, {"c", ""}}), Entries(read));
    EXPECT_EQ(std::vector<std::string>({"a", "c"}), Rows(read));
    EXPECT_EQ("German", std::string(read.GetLanguage()));
    EXPECT_EQ(2, read.GetUntranslatedCount());
    EXPECT_TRUE(read.GetFilePath().IsEmpty());

    // Both go on working: a change, and the file's change check that travelled with it.
    EXPECT_TRUE(edited.SetTranslation(edited.GetSource(0) == "Exit" ? 0 : 1, "Quitter"));
    EXPECT_EQ(0, edited.GetUntranslatedCount());
    EXPECT_TRUE(read.AppendEntry("d"));
    EXPECT_TRUE(Invariants(read));
    WriteFileBytes(path, DictionaryText("[Theirs]\r\n[A]\r\n[N]\r\n", {"Other", "o", ""}));
    EXPECT_FALSE(edited.Save(path.c_str()));
    EXPECT_EQ(CSafeSaveFile::problemChanged, edited.GetSaveProblem());
}

// A file big enough for the repeats to be folded on several threads, with repeats near and far: each
// source text at the place of its first block with its last block's translation, and every later block
// reported, in file order.
TEST(DictionaryLoad, BigFileWithRepeatsKeepsFirstPlacesAndLastTranslations)
{
    CTestFolder dir;
    std::mt19937 random(17);
    std::vector<std::string> lines;
    std::vector<std::string> firstOrder;
    std::map<std::string, std::string> last;
    std::vector<int> repeatLines;
    for (int i = 0; i < 120000; i++)
    {
        const std::string source = "Source " + std::to_string(random() % 80000);
        const std::string translation = random() % 4 == 0 ? "" : "Translation " + std::to_string(i);
        if (last.find(source) == last.end())
            firstOrder.push_back(source);
        else
            repeatLines.push_back(7 + 3 * i);
        last[source] = translation;
        lines.insert(lines.end(), {source, translation, ""});
    }
    const std::string path = dir.Path("big.dic");
    WriteFileBytes(path, DictionaryText("[]\r\n[]\r\n[]\r\n", lines));
    for (bool bReport : {false, true})
    {
        SCOPED_TRACE(bReport ? "with a report" : "without a report");
        CDictionary d;
        CReadReport report;
        ASSERT_TRUE(bReport ? d.Load(path.c_str(), report) : d.Load(path.c_str()));
        ASSERT_TRUE(Invariants(d));
        ASSERT_EQ(static_cast<int>(firstOrder.size()), d.GetCount());
        for (int p = 0; p < d.GetCount(); p++)
        {
            ASSERT_EQ(firstOrder[p], std::string(d.GetSource(p))) << p;
            ASSERT_EQ(last[firstOrder[p]], std::string(d.GetTranslation(p))) << p;
        }
        if (!bReport)
            continue;
        ASSERT_EQ(repeatLines.size(), report.m_arrRepeats.size());
        for (size_t i = 0; i < repeatLines.size(); i++)
            ASSERT_EQ(repeatLines[i], report.m_arrRepeats[i].nLine) << i;
    }
}
