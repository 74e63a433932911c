// Tests of the recovery journal: its records written and replayed, torn and damaged records, the lock.
#include "DictionaryTestUtil.h"

#include "dictionary/CRecoveryFile.h"
#include "dictionary/CRecoveryWriter.h"

using namespace dicttest;

namespace
{
typedef std::map<std::string, std::string> EntryMap;

const char kProps[] = "[French]\r\n[Ann]\r\n[draft]\r\n";
const std::vector<std::string> kBaseLines = {"Open", "Ouvrir", "", "Close", "", "", "Save", "Enregistrer", ""};
const EntryMap kBaseEntries = {{"Open", "Ouvrir"}, {"Close", ""}, {"Save", "Enregistrer"}};

std::string Translation(const char* source, const char* text)
{
    std::string out;
    CRecoveryFile::AddTranslation(out, CString(source), CString(text));
    return out;
}

// Writes a journal with the writer as the program does: document, refusal, base, then the changes.
std::string WriteJournal(const CTestFolder& dir, const std::string& docPath, const std::string& base,
                         const std::vector<std::string>& changes, const char* refusal = "")
{
    CRecoveryWriter writer;
    EXPECT_TRUE(writer.Start(dir.Path("appdata").c_str()));
    std::string head;
    CRecoveryFile::AddDocument(head, docPath.c_str());
    CRecoveryFile::AddSaveRefusal(head, refusal);
    writer.Post(head);
    if (base == "file")
        writer.PostBaseFile(docPath.c_str(), CFileStamp::Of(docPath.c_str()));
    else
    {
        std::string record;
        if (base == "empty")
            CRecoveryFile::AddBaseEmpty(record);
        else
            CRecoveryFile::AddBasePath(record);
        writer.Post(record);
    }
    for (const std::string& c : changes)
        writer.Post(c);
    EXPECT_TRUE(writer.WaitWritten());
    std::string path = static_cast<LPCSTR>(writer.GetPath());
    writer.Close();   // as when the program is killed: the file stays, unlocked
    return path;
}

struct Restored
{
    CRecoveryContents contents;
    BOOL bBaseRead = FALSE;
    EntryMap entries;
    std::string language;
};

Restored Restore(const CTestFolder& dir, const std::string& journal)
{
    Restored r;
    CRecoveryFile file;
    EXPECT_TRUE(file.Claim(journal.c_str()));
    EXPECT_TRUE(file.Read(r.contents));
    CDictionary d;
    r.bBaseRead = CRecoveryFile::Replay(r.contents, d, dir.Path("appdata").c_str());
    EXPECT_TRUE(Invariants(d));
    r.entries = Entries(d);
    r.language = static_cast<LPCSTR>(d.GetLanguage());
    return r;
}
} // namespace

// The checksum is the usual CRC-32, however the bytes are split up.
TEST(RecoveryFile, ChecksumIsCrc32)
{
    const std::string text = "123456789123456789";
    EXPECT_EQ(0xCBF43926u, CRecoveryFile::Crc32(0, text.data(), 9));
    for (size_t split = 0; split <= text.size(); split++)
        EXPECT_EQ(CRecoveryFile::Crc32(0, text.data(), text.size()),
                  CRecoveryFile::Crc32(CRecoveryFile::Crc32(0, text.data(), split), text.data() + split,
                                       text.size() - split))
            << split;
}

TEST(RecoveryFile, ReplayRebuildsTheDictionaryFromItsBaseAndTheChanges)
{
    CTestFolder dir;
    std::string dict = dir.Path("fr.dic");
    std::string snapshot;
    {
        CDictionary d;
        d.SetLanguage("German");
        d.StoreEntry("Open", "Offnen");
        d.StoreEntry("Print", "");
        d.RebuildFromTable();
        CRecoveryFile::AddSnapshot(snapshot, d);
    }
    std::string properties;
    {
        CDictionary d;
        d.SetLanguage("Breton");
        CRecoveryFile::AddProperties(properties, d);
    }
    struct
    {
        const char* comment;
        const char* base;   // "file": the bytes of fr.dic; "empty"; "path": fr.dic as it is when replayed
        std::vector<std::string> changes;
        EntryMap after;
        const char* language;
    } cases[] = {
        {"a typed translation on the file read", "file", {Translation("Close", "Fermer")},
         {{"Open", "Ouvrir"}, {"Close", "Fermer"}, {"Save", "Enregistrer"}}, "French"},
        {"the last of two changes of an entry wins; an emptied one stays empty", "file",
         {Translation("Close", "Fermez"), Translation("Close", "Fermer"), Translation("Save", "")},
         {{"Open", "Ouvrir"}, {"Close", "Fermer"}, {"Save", ""}}, "French"},
        {"a change of an entry the base lacks adds it", "file", {Translation("Quit", "Quitter")},
         {{"Open", "Ouvrir"}, {"Close", ""}, {"Save", "Enregistrer"}, {"Quit", "Quitter"}}, "French"},
        {"an untitled document starts empty", "empty", {Translation("Quit", "Quitter"), properties},
         {{"Quit", "Quitter"}}, "Breton"},
        {"a snapshot replaces all before it", "file", {Translation("Close", "Fermer"), snapshot,
         Translation("Print", "Imprimer")}, {{"Open", "Offnen"}, {"Print", "Imprimer"}}, "German"},
        {"a base named by path reads the file as it is", "path", {Translation("Close", "Fermer")},
         {{"Open", "Ouvrir"}, {"Close", "Fermer"}, {"Save", "Enregistrer"}}, "French"},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        WriteFileBytes(dict, DictionaryText(kProps, kBaseLines));
        std::string journal = WriteJournal(dir, dict, c.base, c.changes, "letters lost");
        // Only Save writes the dictionary file: replay reads the copy kept in the journal.
        if (std::string(c.base) == "file")
            WriteFileBytes(dict, DictionaryText("[Other]\r\n[]\r\n[]\r\n", {"Else", "Sonst", ""}));
        Restored r = Restore(dir, journal);
        EXPECT_TRUE(r.bBaseRead);
        EXPECT_TRUE(r.contents.bDocument);
        EXPECT_EQ(dict, std::string(r.contents.strPath));
        EXPECT_EQ("letters lost", std::string(r.contents.strSaveRefusal));
        EXPECT_EQ(static_cast<int>(c.changes.size()), r.contents.nChanges);
        EXPECT_FALSE(r.contents.bDamaged);
        EXPECT_EQ(c.after, r.entries);
        EXPECT_EQ(c.language, r.language);
        ::DeleteFileA(journal.c_str());
    }
    // Replay leaves no temporary file behind.
    EXPECT_TRUE(fs::is_empty(dir.Path("appdata")));
}

// A dictionary file that changed after it was read is not taken as the base: the journal names the
// path instead, so that replay reads the file as it then is.
TEST(RecoveryFile, ABaseFileThatChangedSinceItWasReadIsNamedByPath)
{
    CTestFolder dir;
    std::string dict = dir.Path("fr.dic");
    WriteFileBytes(dict, DictionaryText(kProps, kBaseLines));
    CFileStamp stamp = CFileStamp::Of(dict.c_str());
    ASSERT_TRUE(stamp.bKnown);
    WriteFileBytes(dict, DictionaryText(kProps, {"Open", "Ouvrir", "", "Print", "Imprimer", ""}));

    CRecoveryWriter writer;
    ASSERT_TRUE(writer.Start(dir.Path("appdata").c_str()));
    std::string head;
    CRecoveryFile::AddDocument(head, dict.c_str());
    writer.Post(head);
    writer.PostBaseFile(dict.c_str(), stamp);
    writer.Post(Translation("Open", "Ouvrez"));
    ASSERT_TRUE(writer.WaitWritten());
    std::string journal = static_cast<LPCSTR>(writer.GetPath());
    writer.Close();
    Restored r = Restore(dir, journal);
    EXPECT_TRUE(r.bBaseRead);
    EXPECT_EQ((EntryMap{{"Open", "Ouvrez"}, {"Print", "Imprimer"}}), r.entries);
}

// A snapshot posted as a new beginning replaces the journal: one file stays, holding the snapshot and
// what came after it, so that merges do not make the journal grow by a whole dictionary each.
TEST(RecoveryFile, ARestartReplacesTheJournalWithItsSnapshot)
{
    CTestFolder dir;
    std::string folder = dir.Path("appdata");
    std::string dict = dir.Path("fr.dic");
    WriteFileBytes(dict, DictionaryText(kProps, kBaseLines));
    CRecoveryWriter writer;
    ASSERT_TRUE(writer.Start(folder.c_str()));
    std::string head;
    CRecoveryFile::AddDocument(head, dict.c_str());
    CRecoveryFile::AddSaveRefusal(head, "");
    writer.Post(head);
    writer.PostBaseFile(dict.c_str(), CFileStamp::Of(dict.c_str()));
    writer.Post(Translation("Close", "Fermer"));
    ASSERT_TRUE(writer.WaitWritten());
    std::string first = static_cast<LPCSTR>(writer.GetPath());

    CDictionary merged;
    merged.SetLanguage("French");
    merged.StoreEntry("Close", "Fermer");
    merged.StoreEntry("Print", "");
    merged.RebuildFromTable();
    std::string newHead;
    CRecoveryFile::AddDocument(newHead, dict.c_str());
    CRecoveryFile::AddSaveRefusal(newHead, "letters lost");
    CRecoveryFile::AddBaseEmpty(newHead);
    writer.PostRestart(newHead, CRecoveryFile::SnapshotPayload(merged));
    writer.Post(Translation("Print", "Imprimer"));
    ASSERT_TRUE(writer.WaitWritten());
    std::string second = static_cast<LPCSTR>(writer.GetPath());
    EXPECT_NE(first, second);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(std::vector<CString>{CString(second.c_str())}, CRecoveryFile::List(folder.c_str()));
    writer.Close();

    Restored r = Restore(dir, second);
    EXPECT_EQ((EntryMap{{"Close", "Fermer"}, {"Print", "Imprimer"}}), r.entries);
    EXPECT_EQ("letters lost", std::string(r.contents.strSaveRefusal));
    EXPECT_EQ(2, r.contents.nChanges);
}

TEST(RecoveryFile, ReadingStopsBeforeATornOrDamagedRecord)
{
    CTestFolder dir;
    std::string dict = dir.Path("fr.dic");
    WriteFileBytes(dict, DictionaryText(kProps, kBaseLines));
    const std::vector<std::string> changes = {Translation("Close", "Fermer"), Translation("Open", "Ouvrez"),
                                              Translation("Save", "Sauver")};
    std::string whole = ReadFileBytes(WriteJournal(dir, dict, "file", changes));
    const size_t nLast = changes.back().size();
    const size_t nSecond = whole.size() - nLast - changes[1].size();   // where the second change begins
    struct
    {
        const char* comment;
        size_t cut;        // bytes left of the journal
        size_t flip;       // a byte changed, or npos
        int changesRead;
    } cases[] = {
        {"killed after the type of the last record", whole.size() - nLast + 4, std::string::npos, 2},
        {"killed inside the last record's text", whole.size() - 6, std::string::npos, 2},
        {"killed before the last record's checksum", whole.size() - 4, std::string::npos, 2},
        {"a byte of the second record's text damaged", whole.size(), nSecond + 20, 1},
        {"the second record's length damaged", whole.size(), nSecond + 5, 1},
        {"the whole journal", whole.size(), std::string::npos, 3},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        std::string bytes = whole.substr(0, c.cut);
        if (c.flip != std::string::npos)
            bytes[c.flip] = static_cast<char>(bytes[c.flip] ^ 0x41);
        std::string journal = dir.Path("appdata/Recovery-cut.tvr");
        WriteFileBytes(journal, bytes);
        Restored r = Restore(dir, journal);
        EXPECT_EQ(c.changesRead, r.contents.nChanges);
        EXPECT_EQ(c.changesRead != 3, r.contents.bDamaged);
        EXPECT_EQ(c.changesRead >= 1 ? "Fermer" : "", r.entries["Close"]);
        EXPECT_EQ(c.changesRead >= 2 ? "Ouvrez" : "Ouvrir", r.entries["Open"]);
        EXPECT_EQ(c.changesRead >= 3 ? "Sauver" : "Enregistrer", r.entries["Save"]);

        // Taken over, the journal is cut after its last whole record and goes on from there.
        CRecoveryFile file;
        ASSERT_TRUE(file.Claim(journal.c_str()));
        ASSERT_TRUE(file.TruncateTo(r.contents.nGoodLength));
        ASSERT_TRUE(file.Append(Translation("Quit", "Quitter")));
        file.Close();
        Restored again = Restore(dir, journal);
        EXPECT_FALSE(again.contents.bDamaged);
        EXPECT_EQ(c.changesRead + 1, again.contents.nChanges);
        EXPECT_EQ("Quitter", again.entries["Quit"]);
    }
}

TEST(RecoveryFile, AJournalIsHeldByItsWriterUntilItEnds)
{
    CTestFolder dir;
    std::string folder = dir.Path("appdata");
    CRecoveryWriter writer;
    ASSERT_TRUE(writer.Start(folder.c_str()));
    std::string head;
    CRecoveryFile::AddDocument(head, "");
    CRecoveryFile::AddBaseEmpty(head);
    writer.Post(head + Translation("Open", "Ouvrir"));
    ASSERT_TRUE(writer.WaitWritten());
    std::string path = static_cast<LPCSTR>(writer.GetPath());
    WriteFileBytes(dir.Path("appdata/Tarvolen.ini"), "[Font]\r\n");
    EXPECT_EQ(std::vector<CString>{CString(path.c_str())}, CRecoveryFile::List(folder.c_str()));

    // Another program (here another object) can neither take nor delete a live journal.
    CRecoveryFile other;
    EXPECT_FALSE(other.Claim(path.c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), ::GetLastError());
    EXPECT_FALSE(other.Discard());
    EXPECT_TRUE(fs::exists(path));

    // Once its writer has gone it can be taken, and read; a second taker is refused.
    writer.Close();
    ASSERT_TRUE(other.Claim(path.c_str()));
    CRecoveryFile third;
    EXPECT_FALSE(third.Claim(path.c_str()));
    CRecoveryContents contents;
    ASSERT_TRUE(other.Read(contents));
    EXPECT_TRUE(contents.bDocument);
    EXPECT_TRUE(contents.strPath.IsEmpty());
    EXPECT_EQ(1, contents.nChanges);
    EXPECT_TRUE(other.Discard());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(CRecoveryFile::List(folder.c_str()).empty());

    // Discard deletes the writer's own journal; each journal has a name of its own.
    ASSERT_TRUE(writer.Start(folder.c_str()));
    CRecoveryWriter second;
    ASSERT_TRUE(second.Start(folder.c_str()));
    EXPECT_NE(std::string(writer.GetPath()), std::string(second.GetPath()));
    std::string first = static_cast<LPCSTR>(writer.GetPath());
    writer.Discard();
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(1u, CRecoveryFile::List(folder.c_str()).size());
}

// A file that is not a journal, or a journal that holds no base yet, restores nothing.
TEST(RecoveryFile, AJournalWithoutItsHeaderOrBaseHoldsNoChanges)
{
    CTestFolder dir;
    std::string doc;
    CRecoveryFile::AddDocument(doc, "C:\\fr.dic");
    struct
    {
        const char* comment;
        std::string bytes;
        BOOL bDocument;
        BOOL bDamaged;
    } cases[] = {
        {"empty: killed as it was made", "", FALSE, FALSE},
        {"not a journal", "[Vocabra 1.0]\r\n", FALSE, TRUE},
        {"killed while the base was copied", std::string("TVRCVR1\n") + doc + std::string("\x04\0\0\0\xff\0\0\0abc", 11),
         TRUE, TRUE},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        std::string journal = dir.Path("Recovery-test.tvr");
        WriteFileBytes(journal, c.bytes);
        CRecoveryFile file;
        ASSERT_TRUE(file.Claim(journal.c_str()));
        CRecoveryContents contents;
        ASSERT_TRUE(file.Read(contents));
        EXPECT_EQ(c.bDocument, contents.bDocument);
        EXPECT_EQ(c.bDamaged, contents.bDamaged);
        EXPECT_EQ(0, contents.nChanges);
    }
}

// A big dictionary's snapshot is measured and copied in ranges on several threads: its bytes are the
// texts of every entry in position order, each with its length, as one thread writes them.
TEST(RecoveryFile, ASnapshotOfABigDictionaryHoldsEveryEntryInOrder)
{
    CDictionary d;
    d.SetLanguage("French");
    d.SetAuthor("Ann");
    const int n = 120001;   // more than one range, and not a multiple of their count
    for (int i = 0; i < n; i++)
    {
        std::string source = "Text " + std::to_string(i) + std::string(static_cast<size_t>(i % 37), 'x');
        std::string translation = i % 5 == 0 ? std::string() : "Texte " + std::to_string(i * 7);
        d.StoreEntry(source.c_str(), translation.c_str());
    }
    d.RebuildFromTable();
    auto put32 = [](std::string& out, size_t v) {
        for (int b = 0; b < 4; b++)
            out += static_cast<char>((v >> (8 * b)) & 0xFF);
    };
    auto putText = [&put32](std::string& out, LPCSTR p, int nLength) {
        put32(out, static_cast<size_t>(nLength));
        out.append(p, static_cast<size_t>(nLength));
    };
    std::string expected;
    putText(expected, "French", 6);
    putText(expected, "Ann", 3);
    putText(expected, "", 0);
    put32(expected, static_cast<size_t>(d.GetCount()));
    for (int i = 0; i < d.GetCount(); i++)
    {
        putText(expected, d.GetSource(i), d.GetSource(i).GetLength());
        putText(expected, d.GetTranslation(i), d.GetTranslation(i).GetLength());
    }
    const std::string payload = CRecoveryFile::SnapshotPayload(d);
    EXPECT_EQ(expected.size(), payload.size());
    EXPECT_TRUE(expected == payload);
}
