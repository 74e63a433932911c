// Tests of the Undo history: every kind of step undone and redone against the dictionary, the saved
// state, the names, its memory; and RemoveEntries, which the Undo of added entries uses.
#include "DictionaryTestUtil.h"
#include "dictionary/CEditHistory.h"

#include <cstdio>
#include <functional>

using namespace dicttest;

namespace
{
typedef std::map<std::string, std::string> EntryMap;

struct State
{
    EntryMap entries;
    std::string author, language, note;
    bool operator==(const State& o) const
    {
        return entries == o.entries && author == o.author && language == o.language && note == o.note;
    }
    bool operator!=(const State& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& os, const State& s)
{
    os << "{author '" << s.author << "', language '" << s.language << "', note '" << s.note << "';";
    for (auto& e : s.entries)
        os << " '" << e.first << "'='" << e.second << "'";
    return os << "}";
}

State StateOf(const CDictionary& d)
{
    return State{Entries(d), d.GetAuthor().GetString(), d.GetLanguage().GetString(), d.GetNote().GetString()};
}

int PositionOf(const CDictionary& d, const char* source)
{
    for (int p = 0; p < d.GetCount(); p++)
        if (d.GetSource(p) == source)
            return p;
    return -1;
}

void Fill(CDictionary& d, const EntryMap& entries)
{
    for (auto& e : entries)
        d.StoreEntry(CString(e.first.c_str()), CString(e.second.c_str()));
    d.RebuildFromTable();
}

// A committed translation, as the view stores it.
void Commit(CDictionary& d, CEditHistory& h, const char* source, const char* text)
{
    int nPos = PositionOf(d, source);
    ASSERT_GE(nPos, 0) << source;
    CString strOld(d.GetTranslation(nPos));
    d.SetTranslation(nPos, text);
    h.RecordTranslation(d, nPos, strOld);
}

void Merge(CDictionary& d, CEditHistory& h, const std::string& path, BOOL bNewWords)
{
    CMergeChanges changes;
    changes.Begin(d, bNewWords);
    ASSERT_TRUE(d.MergeFile(path.c_str(), bNewWords ? DRF_GET_NEW_WORDS : DRF_GET_TRANSLATIONS));
    h.RecordChanges(bNewWords ? CEditHistory::STEP_NEW_WORDS : CEditHistory::STEP_TRANSLATIONS, changes.End(d));
}

// What the scan does: texts appended as new entries, then the rows sorted.
void Scan(CDictionary& d, CEditHistory& h, const std::vector<const char*>& texts)
{
    const int nBefore = d.GetCount();
    for (const char* text : texts)
        d.AppendEntry(text);
    std::vector<CEntryChange> added;
    for (int p = nBefore; p < d.GetCount(); p++)
        added.push_back(CEntryChange{p, CString(d.GetSource(p)), CString(), CString()});
    d.Sort();
    h.RecordChanges(CEditHistory::STEP_SCAN, std::move(added));
}

void Bulk(CDictionary& d, CEditHistory& h, const std::vector<std::pair<const char*, const char*>>& changes)
{
    std::vector<CEntryChange> records;
    for (auto& c : changes)
    {
        int nPos = PositionOf(d, c.first);
        records.push_back(CEntryChange{nPos, CString(d.GetSource(nPos)), CString(d.GetTranslation(nPos)), c.second});
        d.SetTranslation(nPos, c.second);
    }
    h.RecordChanges(CEditHistory::STEP_BULK, std::move(records), "Replace All");
}
} // namespace

// Each step of the table is made in turn; then all are undone, each Undo giving back the state before
// its step, and redone, each Redo giving the state after it, with the names and the saved state.
TEST(EditHistory, EveryKindOfStepUndoneAndRedoneInTurn)
{
    CTestFolder dir;
    std::string newWords = dir.Path("words.dic");
    WriteFileBytes(newWords, DictionaryText("[x]\r\n[y]\r\n[z]\r\n", {"Save", "Sauver", "", "New", "Nouveau", "",
                                                                      "&Print", "", "", "Save", "", ""}));
    std::string translations = dir.Path("translations.dic");
    WriteFileBytes(translations, DictionaryText("[x]\r\n[y]\r\n[z]\r\n",
                                                {"New", "Nouveau", "", "Save", "Enregistrer", "", "Open", "Autre", "",
                                                 "Close", "Clore", ""}));
    CDictionary d;
    d.SetAuthor("Me");
    Fill(d, {{"Open", "Ouvrir"}, {"Close", ""}, {"Save", ""}});
    CEditHistory h;

    struct Step
    {
        const char* name; // the Undo name after it
        std::function<void()> make;
        bool bSavedAfter; // saved once made
    };
    const std::vector<Step> steps = {
        {"Translation", [&] { Commit(d, h, "Close", "Fermer"); }, false},
        {"Property", [&] { d.SetAuthor("You"); h.RecordProperty(d, CEditHistory::PROPERTY_AUTHOR, "Me"); }, true},
        {"Get new words", [&] { Merge(d, h, newWords, TRUE); }, false},
        {"Get Translations", [&] { Merge(d, h, translations, FALSE); }, false},
        {"Scan", [&] { Scan(d, h, {"Found", "A&bout"}); }, false},
        {"Replace All", [&] { Bulk(d, h, {{"Open", "Ouvrez"}, {"Close", "Fermez"}}); }, false},
        // An entry that a merge added, and positions that the merges moved about.
        {"Translation", [&] { Commit(d, h, "&Print", "&Imprimer"); }, false},
    };
    std::vector<State> states = {StateOf(d)};
    for (const Step& step : steps)
    {
        step.make();
        if (step.bSavedAfter)
            h.MarkSaved();
        states.push_back(StateOf(d));
        ASSERT_NE(states[states.size() - 2], states.back()) << step.name << " changed nothing";
        EXPECT_EQ(step.name, std::string(h.GetUndoName()));
        EXPECT_FALSE(h.CanRedo());
    }
    EXPECT_EQ((EntryMap{{"&Print", "&Imprimer"}, {"A&bout", ""}, {"Close", "Fermez"}, {"Found", ""},
                        {"New", "Nouveau"}, {"Open", "Ouvrez"}, {"Save", "Enregistrer"}}),
              states.back().entries);

    for (size_t i = steps.size(); i-- > 0;)
    {
        SCOPED_TRACE(std::string("undo ") + steps[i].name);
        EXPECT_EQ(steps[i].name, std::string(h.GetUndoName()));
        CStepResult result;
        ASSERT_TRUE(h.Undo(d, result));
        ASSERT_TRUE(Invariants(d));
        EXPECT_TRUE(RowsSorted(d, 0, d.GetShownCount()));
        EXPECT_EQ(states[i], StateOf(d));
        EXPECT_EQ(steps[i].name, std::string(h.GetRedoName()));
        EXPECT_EQ(i == 2, h.IsAtSaved() != FALSE);
    }
    EXPECT_FALSE(h.CanUndo());
    EXPECT_TRUE(h.GetUndoName().IsEmpty());
    CStepResult none;
    EXPECT_FALSE(h.Undo(d, none));

    for (size_t i = 0; i < steps.size(); i++)
    {
        SCOPED_TRACE(std::string("redo ") + steps[i].name);
        CStepResult result;
        ASSERT_TRUE(h.Redo(d, result));
        ASSERT_TRUE(Invariants(d));
        EXPECT_TRUE(RowsSorted(d, 0, d.GetShownCount()));
        EXPECT_EQ(states[i + 1], StateOf(d));
        EXPECT_EQ(steps[i].name, std::string(h.GetUndoName()));
        EXPECT_EQ(i == 1, h.IsAtSaved() != FALSE);
    }
    EXPECT_FALSE(h.CanRedo());
}

// What a step reports for the view: the entry to show (the first changed in row order, or for entries
// removed the one now in the first one's row), how many, and the name.
TEST(EditHistory, ResultNamesTheFirstChangedEntryAndTheCount)
{
    CTestFolder dir;
    std::string other = dir.Path("other.dic");
    WriteFileBytes(other, DictionaryText("[x]\r\n[y]\r\n[z]\r\n", {"Zoom", "Zoom", "", "Cut", "Couper", "",
                                                                   "Copy", "Copier", ""}));
    CDictionary d;
    Fill(d, {{"Apply", ""}, {"Delete", ""}, {"Paste", ""}});
    CEditHistory h;
    Merge(d, h, other, TRUE); // Copy, Cut, Zoom: rows 1, 2 and 5
    CStepResult result;
    ASSERT_TRUE(h.Undo(d, result));
    EXPECT_TRUE(result.bUndo);
    EXPECT_EQ(CEditHistory::STEP_NEW_WORDS, result.nKind);
    EXPECT_EQ(3, result.nCount);
    EXPECT_EQ("Delete", std::string(d.GetSource(result.nEntry))); // now in the row where Copy was
    ASSERT_TRUE(h.Redo(d, result));
    EXPECT_EQ(3, result.nCount);
    EXPECT_EQ("Copy", std::string(d.GetSource(result.nEntry)));
    EXPECT_EQ((std::vector<std::string>{"Apply", "Copy", "Cut", "Delete", "Paste", "Zoom"}), Rows(d));

    Merge(d, h, other, FALSE);
    ASSERT_TRUE(h.Undo(d, result));
    EXPECT_EQ(3, result.nCount);
    EXPECT_EQ("Get Translations", std::string(result.strName));
    EXPECT_EQ("Copy", std::string(d.GetSource(result.nEntry)));
}

// A merge that changes nothing, and a commit of the text already stored, make no step; a new step
// after Undo drops the steps undone, and a saved state among them can no longer be reached.
TEST(EditHistory, EmptyStepsAreNotKeptAndANewStepDropsTheUndone)
{
    CTestFolder dir;
    std::string other = dir.Path("other.dic");
    WriteFileBytes(other, DictionaryText("[x]\r\n[y]\r\n[z]\r\n", {"Open", "Autre", ""}));
    CDictionary d;
    Fill(d, {{"Open", "Ouvrir"}, {"Close", ""}});
    CEditHistory h;
    Merge(d, h, other, TRUE);
    Merge(d, h, other, FALSE);
    Commit(d, h, "Open", "Ouvrir");
    EXPECT_EQ(0, h.GetStepCount());
    EXPECT_TRUE(h.IsAtSaved());

    Commit(d, h, "Close", "Fermer");
    Commit(d, h, "Open", "Ouvrez");
    h.MarkSaved();
    CStepResult result;
    ASSERT_TRUE(h.Undo(d, result));
    ASSERT_TRUE(h.Undo(d, result));
    Commit(d, h, "Open", "Ouvre");
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(1, h.GetStepCount());
    EXPECT_FALSE(h.IsAtSaved());
    ASSERT_TRUE(h.Undo(d, result));
    EXPECT_FALSE(h.IsAtSaved()); // "Ouvrez" was saved, and is gone
    EXPECT_EQ((EntryMap{{"Close", ""}, {"Open", "Ouvrir"}}), Entries(d));
    h.Clear();
    EXPECT_FALSE(h.CanUndo());
    EXPECT_TRUE(h.IsAtSaved());
}

// What a merge is found to have changed: the entries it added (those past the count before) or the
// translations it filled (positions untranslated before), each record naming its entry's position now;
// also after a scan appended entries out of sorted order and after an Undo took entries out again.
TEST(EditHistory, MergeChangesAreTheEntriesAddedOrFilled)
{
    typedef std::map<std::string, std::pair<std::string, std::string>> Changes; // source -> old, new
    struct Case
    {
        const char* name;
        EntryMap entries;
        std::vector<const char*> scanned; // appended by a scan before the merge
        bool bUndoScan;                   // the scan undone again before the merge
        std::vector<std::string> other;   // the other file's lines
        BOOL bNewWords;
        Changes expected;
    };
    const std::vector<Case> cases = {
        {"new words into an empty dictionary", {}, {}, false, {"Open", "Ouvrir", "", "Close", "", ""}, TRUE,
         {{"Open", {"", ""}}, {"Close", {"", ""}}}},
        {"new words after a scan", {{"Open", "Ouvrir"}}, {"Zoom", "Apply"}, false,
         {"Apply", "Appliquer", "", "Cut", "Couper", "", "Open", "Autre", ""}, TRUE, {{"Cut", {"", ""}}}},
        {"new words after a scan undone", {{"Open", "Ouvrir"}}, {"Zoom", "Apply"}, true,
         {"Apply", "", "", "Zoom", "", ""}, TRUE, {{"Apply", {"", ""}}, {"Zoom", {"", ""}}}},
        // An empty translation fills nothing; a translated entry is left as it is.
        {"translations, some empty or taken", {{"Open", "Ouvrir"}, {"Close", ""}, {"Save", ""}, {"Quit", ""}}, {},
         false, {"Open", "Autre", "", "Close", "Fermer", "", "Save", "", "", "Print", "Imprimer", ""}, FALSE,
         {{"Close", {"", "Fermer"}}}},
        {"translations of scanned entries", {{"Open", ""}}, {"Zoom", "Apply"}, false,
         {"Zoom", "Zoomer", "", "Apply", "Appliquer", ""}, FALSE,
         {{"Zoom", {"", "Zoomer"}}, {"Apply", {"", "Appliquer"}}}},
        {"translations after a scan undone", {{"Open", ""}, {"Close", ""}}, {"Zoom"}, true,
         {"Zoom", "Zoomer", "", "Close", "Fermer", ""}, FALSE, {{"Close", {"", "Fermer"}}}},
        {"nothing to fill", {{"Open", "Ouvrir"}}, {}, false, {"Open", "Autre", ""}, FALSE, {}},
    };
    CTestFolder dir;
    const std::string other = dir.Path("other.dic");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDictionary d;
        Fill(d, c.entries);
        CEditHistory h;
        if (!c.scanned.empty())
            Scan(d, h, c.scanned);
        CStepResult result;
        if (c.bUndoScan)
        {
            ASSERT_TRUE(h.Undo(d, result));
        }
        WriteFileBytes(other, DictionaryText("[x]\r\n[y]\r\n[z]\r\n", c.other));
        CMergeChanges changes;
        changes.Begin(d, c.bNewWords);
        ASSERT_TRUE(d.MergeFile(other.c_str(), c.bNewWords ? DRF_GET_NEW_WORDS : DRF_GET_TRANSLATIONS));
        Changes found;
        for (const CEntryChange& change : changes.End(d))
        {
            ASSERT_GE(change.nPos, 0);
            ASSERT_LT(change.nPos, d.GetCount());
            EXPECT_EQ(std::string(change.GetSource(d)), std::string(d.GetSource(change.nPos)));
            EXPECT_EQ(std::string(change.GetNew(d)), std::string(d.GetTranslation(change.nPos)));
            found[change.GetSource(d).GetString()] = {change.GetOld(d).GetString(), change.GetNew(d).GetString()};
        }
        EXPECT_EQ(c.expected, found);
    }
}

// The history keeps what the steps changed: a Get Translations that fills ten entries costs as much in
// a dictionary of 200,000 entries as in one of 100.
TEST(EditHistory, MemoryGrowsWithTheChangeNotWithTheDictionary)
{
    CTestFolder dir;
    std::vector<std::string> lines;
    for (int i = 0; i < 10; i++)
    {
        char source[32], text[32];
        snprintf(source, sizeof(source), "Text %06d", i * 7);
        snprintf(text, sizeof(text), "Texte %06d", i * 7);
        lines.insert(lines.end(), {source, text, ""});
    }
    std::string other = dir.Path("other.dic");
    WriteFileBytes(other, DictionaryText("[x]\r\n[y]\r\n[z]\r\n", lines));
    size_t nUsage[2] = {0, 0};
    const int nSizes[2] = {100, 200000};
    for (int k = 0; k < 2; k++)
    {
        CDictionary d;
        for (int i = 0; i < nSizes[k]; i++)
        {
            char source[32];
            snprintf(source, sizeof(source), "Text %06d", i);
            d.StoreEntry(source, CString());
        }
        d.RebuildFromTable();
        CEditHistory h;
        Merge(d, h, other, FALSE);
        EXPECT_EQ(nSizes[k] - 10, d.GetUntranslatedCount());
        nUsage[k] = h.GetMemoryUsage();
        CStepResult result;
        ASSERT_TRUE(h.Undo(d, result));
        EXPECT_EQ(10, result.nCount);
        EXPECT_EQ(nSizes[k], d.GetUntranslatedCount());
        EXPECT_EQ(nUsage[k], h.GetMemoryUsage());
    }
    EXPECT_EQ(nUsage[0], nUsage[1]);
    // Ten records with their texts, and the step around them.
    EXPECT_LT(nUsage[1], 10 * (sizeof(CEntryChange) + 3 * 48) + 256);
}

TEST(EditHistory, RemoveEntriesKeepsTheOtherEntriesAndRows)
{
    struct
    {
        const char* comment;
        bool bFilter;
        std::vector<const char*> remove; // by source; "" for a position out of range
        std::vector<std::string> rows;
    } cases[] = {
        {"none", false, {}, {"a", "b", "c", "d", "e"}},
        {"first and last", false, {"a", "e"}, {"b", "c", "d"}},
        {"twice and out of range", false, {"c", "c", ""}, {"a", "b", "d", "e"}},
        {"every one", false, {"a", "b", "c", "d", "e"}, {}},
        // The filter shows b and d: the rows keep to what was shown.
        {"filtered, one shown and one hidden", true, {"b", "c"}, {"d"}},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        CDictionary d;
        Fill(d, {{"a", "1"}, {"b", ""}, {"c", "3"}, {"d", ""}, {"e", "5"}});
        if (c.bFilter)
            d.SetNonTranslatedFilter(TRUE);
        std::vector<int> positions;
        std::set<std::string> gone;
        for (const char* s : c.remove)
        {
            positions.push_back(s[0] ? PositionOf(d, s) : d.GetCount() + 3);
            if (s[0])
                gone.insert(s);
        }
        positions.push_back(-1);
        EXPECT_EQ(static_cast<int>(gone.size()), d.RemoveEntries(positions));
        ASSERT_TRUE(Invariants(d));
        EXPECT_EQ(c.rows, Rows(d));
        EXPECT_EQ(5 - static_cast<int>(gone.size()), d.GetCount());
        for (const char* s : {"a", "b", "c", "d", "e"})
            EXPECT_EQ(gone.count(s) == 0, PositionOf(d, s) >= 0) << s;
        // What stays keeps its translation, and a removed text can be added again.
        if (!gone.empty())
        {
            EXPECT_TRUE(d.AppendEntry(c.remove[0]));
            ASSERT_TRUE(Invariants(d));
        }
    }
}
