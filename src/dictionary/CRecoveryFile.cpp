// CRecoveryFile: the journal's records, writing them, reading them back up to the first bad one, replay.
#include "dictionary/CRecoveryFile.h"

#include "dictionary/CDictionary.h"
#include "dictionary/Prefetch.h"
#include "dictionary/SharedWork.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace
{
// The first bytes of every journal: a name and the format's version.
const char kMagic[8] = {'T', 'V', 'R', 'C', 'V', 'R', '1', '\n'};
// Create builds its names from these two strings and List searches with them, so a change to
// either hides the journals already on disk. The temporary file of LoadBaseBytes begins with the
// same prefix but ends in ".tmp", which keeps it out of List.
const char kPrefix[] = "Recovery-";
const char kSuffix[] = ".tvr";
// The checksum behind the payload is not counted here, hence the separate "+ 4" wherever a whole
// record is measured: a payload of 5 bytes makes a record of 8 + 5 + 4 = 17.
const size_t kHeaderBytes = 8;   // type and payload length
const size_t kChunk = 1 << 20;   // a base file is copied this much at a time

#ifdef _WIN32
const char kSeparator = '\\';
#else
const char kSeparator = '/';
#endif

// Either slash at the end of the folder is accepted, and a separator is added only when there is
// none. An empty folder gives the bare name, which Windows takes relative to the current
// directory.
CString InFolder(LPCSTR lpszFolder, const CString& strName)
{
    CString path(lpszFolder);
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\' && path[path.GetLength() - 1] != '/')
        path += kSeparator;
    return path + strName;
}

// The eight hex digits only make a clash unlikely; that the name is really new is settled by
// CREATE_NEW in CreateUnique. snprintf cuts a name at 63 characters, well above the 26 of the
// longest one made here ("Recovery-base-", the digits, ".tmp").
CString UniqueName(LPCSTR lpszPrefix, LPCSTR lpszSuffix)
{
    static std::random_device s_device;
    static std::mt19937 s_random(s_device());
    char name[64];
    snprintf(name, sizeof(name), "%s%08x%s", lpszPrefix, static_cast<unsigned>(s_random()), lpszSuffix);
    return CString(name);
}

// A new file of a unique name in the folder, for reading and writing; others may only delete it.
HANDLE CreateUnique(LPCSTR lpszFolder, LPCSTR lpszPrefix, LPCSTR lpszSuffix, CString& rPath)
{
    // Only a name already taken is worth another try. Any other error, such as a missing folder or
    // denied access, would come back for the next name too, so it ends the loop at once.
    for (int nTry = 0; nTry < 100; nTry++)
    {
        rPath = InFolder(lpszFolder, UniqueName(lpszPrefix, lpszSuffix));
        HANDLE h = ::CreateFileA(rPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, NULL, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
        if (h != INVALID_HANDLE_VALUE)
            return h;
        DWORD dwError = ::GetLastError();
        if (dwError != ERROR_FILE_EXISTS && dwError != ERROR_ALREADY_EXISTS)
            break;
    }
    rPath.Empty();
    return INVALID_HANDLE_VALUE;
}

// Works on an open handle, so the stamp belongs to the very file being read even if its path is
// renamed or replaced meanwhile. On failure the stamp goes back as constructed.
CFileStamp StampOfHandle(HANDLE hFile)
{
    CFileStamp stamp;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(hFile, &info))
        return stamp;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    stamp.nSize = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.ftLastWrite = info.ftLastWriteTime;
    stamp.bKnown = TRUE;
    return stamp;
}

// Written byte by byte, lowest first, so the file does not depend on the machine's byte order:
// 1000 (0x3E8) becomes E8 03 00 00.
void PutU32(std::string& rOut, DWORD n)
{
    const char b[4] = {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                       static_cast<char>((n >> 16) & 0xFF), static_cast<char>((n >> 24) & 0xFF)};
    rOut.append(b, 4);
}

// The bytes are read as unsigned: a plain char of 0xE8 may be negative, and widening it would set
// all the higher bits of the result. The pointer needs no alignment.
DWORD GetU32(const char* p)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<DWORD>(u[0]) | (static_cast<DWORD>(u[1]) << 8) | (static_cast<DWORD>(u[2]) << 16) |
           (static_cast<DWORD>(u[3]) << 24);
}

// The length counts bytes and no terminator is written: "ab" becomes 02 00 00 00 61 62.
// CPayloadReader::Text is the counterpart.
void PutText(std::string& rOut, const CString& text)
{
    PutU32(rOut, static_cast<DWORD>(text.GetLength()));
    rOut.append(text.GetString(), static_cast<size_t>(text.GetLength()));
}

void PutText(std::string& rOut, const CEntryText& text)
{
    PutU32(rOut, static_cast<DWORD>(text.GetLength()));
    rOut.append(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Reads the payload of a record field by field; a field beyond the end makes every later one fail.
class CPayloadReader
{
public:
    // The bytes are not copied and must outlive the reader. m_nAt never passes m_n, so the
    // unsigned difference m_n - m_nAt used in the checks cannot wrap around.
    CPayloadReader(const char* p, size_t n) : m_p(p), m_n(n), m_nAt(0), m_bOk(TRUE) {}
    BOOL U32(DWORD& rValue)
    {
        if (!m_bOk || m_n - m_nAt < 4)
            return m_bOk = FALSE;
        rValue = GetU32(m_p + m_nAt);
        m_nAt += 4;
        return TRUE;
    }
    BOOL Text(CString& rText)
    {
        DWORD n = 0;
        // U32 runs first and moves m_nAt past the length, so the rest is compared with the bytes
        // that really follow. A length of 5 with 3 bytes left fails and leaves rText as it was.
        // The upper limit is there because CString takes its length as an int.
        if (!U32(n) || m_n - m_nAt < n || n > 0x7FFFFFFF)
            return m_bOk = FALSE;
        rText = CString(m_p + m_nAt, static_cast<int>(n));
        m_nAt += n;
        return TRUE;
    }

private:
    const char* m_p;
    size_t m_n;
    size_t m_nAt;
    BOOL m_bOk;
};

// Points into the string given to RecordsOf; changing or destroying that string leaves the view
// dangling.
struct CRecordView
{
    DWORD nType;
    const char* pPayload;
    size_t nPayload;
};

// The records of contents already read: whole, their checksums right.
std::vector<CRecordView> RecordsOf(const std::string& data)
{
    std::vector<CRecordView> records;
    size_t at = sizeof(kMagic);
    // Checksums are not computed again: this relies on Read having cut the data after the last
    // good record. The sum is compared, rather than a difference, because the data may be empty: 8
    // + 8 + 4 <= 0 is false, while 0 - 8 would wrap to a huge number.
    while (at + kHeaderBytes + 4 <= data.size())
    {
        DWORD nType = GetU32(data.data() + at);
        size_t nPayload = GetU32(data.data() + at + 4);
        if (data.size() - at - kHeaderBytes - 4 < nPayload)
            break;
        records.push_back(CRecordView{nType, data.data() + at + kHeaderBytes, nPayload});
        at += kHeaderBytes + nPayload + 4;
    }
    return records;
}

// All three texts are read before the first is set, so a payload that ends early leaves the
// dictionary's properties untouched. The order must match AddProperties and SnapshotPayload.
BOOL ReadProperties(CPayloadReader& reader, CDictionary& rDict)
{
    CString language, author, note;
    if (!reader.Text(language) || !reader.Text(author) || !reader.Text(note))
        return FALSE;
    rDict.SetLanguage(language);
    rDict.SetAuthor(author);
    rDict.SetNote(note);
    return TRUE;
}

// Loads the base file's bytes through a temporary file, since the reader reads files.
BOOL LoadBaseBytes(const CRecordView& record, CDictionary& rDict, LPCSTR lpszTempFolder)
{
    CString strTemp;
    HANDLE h = CreateUnique(lpszTempFolder, "Recovery-base-", ".tmp", strTemp);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    BOOL bOk = TRUE;
    for (size_t at = 0; bOk && at < record.nPayload;)
    {
        DWORD n = static_cast<DWORD>(std::min(record.nPayload - at, kChunk));
        DWORD nWritten = 0;
        bOk = ::WriteFile(h, record.pPayload + at, n, &nWritten, NULL) && nWritten == n;
        at += n;
    }
    ::CloseHandle(h);
    // The loading has to wait until the handle is closed, because CreateUnique shares the file for
    // deletion only and a second open for reading would be refused. The temporary file is deleted
    // whether or not the loading worked.
    bOk = bOk && rDict.Load(strTemp);
    ::DeleteFileA(strTemp);
    return bOk;
}
} // namespace

CRecoveryFile::CRecoveryFile() : m_hFile(INVALID_HANDLE_VALUE) {}

CRecoveryFile::~CRecoveryFile()
{
    Close();
}

BOOL CRecoveryFile::Create(LPCSTR lpszFolder)
{
    // A journal still open is only let go, not deleted; it stays in its folder and List will find
    // it.
    Close();
    ::CreateDirectoryA(lpszFolder, NULL);   // already there, most times
    m_hFile = CreateUnique(lpszFolder, kPrefix, kSuffix, m_strPath);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    // The magic goes in at once, so that a journal without any records yet is still recognised by
    // Read. If even that fails, the new file is removed again.
    if (!WriteAll(kMagic, sizeof(kMagic)))
    {
        Discard();
        return FALSE;
    }
    return TRUE;
}

BOOL CRecoveryFile::Claim(LPCSTR lpszPath)
{
    Close();
    // The writer holds its journal for reading and writing and lets others only delete it: this
    // open fails with a sharing violation while it runs.
    m_hFile = ::CreateFileA(lpszPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, NULL);
    // Close ran before the open, so the last error the caller looks at is the one from
    // CreateFileA. The contents are not checked here; a file that is no journal shows up only in
    // Read.
    if (m_hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    m_strPath = lpszPath;
    return TRUE;
}

void CRecoveryFile::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_strPath.Empty();
}

// The path must be used before Close, which empties it. Deleting an open file works because the
// handle was opened with FILE_SHARE_DELETE; Windows removes the file once the last handle is
// closed.
BOOL CRecoveryFile::Discard()
{
    if (!IsOpen())
        return FALSE;
    // Deleted while still held, so that no other program takes it between the two steps.
    BOOL bDeleted = ::DeleteFileA(m_strPath);
    Close();
    return bDeleted;
}

// Moves to the end first, because Read and TruncateTo leave the file position elsewhere. A failure
// midway leaves the part already written in the file, where Read takes it for a torn record.
// 2,500,000 bytes go out as 1,048,576, 1,048,576 and 402,848.
BOOL CRecoveryFile::WriteAll(const void* p, size_t n)
{
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    if (!::SetFilePointerEx(m_hFile, zero, NULL, FILE_END))
        return FALSE;
    const char* pc = static_cast<const char*>(p);
    while (n > 0)
    {
        DWORD nPart = static_cast<DWORD>(std::min(n, kChunk));
        DWORD nWritten = 0;
        if (!::WriteFile(m_hFile, pc, nPart, &nWritten, NULL) || nWritten != nPart)
            return FALSE;
        pc += nPart;
        n -= nPart;
    }
    return TRUE;
}

BOOL CRecoveryFile::Append(const std::string& records)
{
    return IsOpen() && WriteAll(records.data(), records.size());
}

BOOL CRecoveryFile::AppendRecord(DWORD nType, const std::string& payload)
{
    // The length must fit its 32-bit field, and the limit leaves room for the 12 bytes of header
    // and checksum too: 0xFFFFFFF0 + 12 is still below 2 to the 32nd.
    if (!IsOpen() || payload.size() > 0xFFFFFFF0u)
        return FALSE;
    std::string header, crc;
    PutU32(header, nType);
    PutU32(header, static_cast<DWORD>(payload.size()));
    // The checksum of the header is carried on over the payload, which gives the same value as one
    // pass over both together. AddRecord therefore produces identical bytes, but this way a large
    // payload need not be copied behind its header.
    PutU32(crc, Crc32(Crc32(0, header.data(), header.size()), payload.data(), payload.size()));
    return WriteAll(header.data(), header.size()) && WriteAll(payload.data(), payload.size()) &&
           WriteAll(crc.data(), crc.size());
}

BOOL CRecoveryFile::AppendBaseFile(LPCSTR lpszPath, const CFileStamp& stamp, const std::atomic<bool>* pCancel)
{
    if (!IsOpen())
        return FALSE;
    LARGE_INTEGER zero, start;
    zero.QuadPart = 0;
    // The end of the file before the copy is kept in start, the place to cut back to when the copy
    // fails or is cancelled.
    if (!::SetFilePointerEx(m_hFile, zero, &start, FILE_END))
        return FALSE;
    HANDLE hSource = pCancel != NULL && pCancel->load() ? INVALID_HANDLE_VALUE : ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   NULL, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    BOOL bCopied = FALSE;
    if (hSource != INVALID_HANDLE_VALUE)
    {
        // A file that no longer matches the stamp is not the one the changes were made to, so its
        // bytes must not become the base. The size limit is that of AppendRecord.
        if (StampOfHandle(hSource) == stamp && stamp.nSize <= 0xFFFFFFF0u)
        {
            std::string header;
            PutU32(header, RR_BASE_FILE);
            // The length is on disk before the first byte of the copy, so exactly nSize bytes have
            // to follow; a source that turns out shorter makes the whole copy fail.
            PutU32(header, static_cast<DWORD>(stamp.nSize));
            DWORD nCrc = Crc32(0, header.data(), header.size());
            BOOL bOk = WriteAll(header.data(), header.size());
            std::vector<char> buffer(kChunk);
            ULONGLONG nLeft = stamp.nSize;
            while (bOk && nLeft > 0)
            {
                if (pCancel != NULL && pCancel->load())
                {
                    bOk = FALSE;
                    break;
                }
                DWORD nWant = static_cast<DWORD>(std::min<ULONGLONG>(nLeft, kChunk));
                DWORD nRead = 0;
                // A read may hand out fewer bytes than asked before the end; only no bytes at all
                // means the file is shorter than its stamp said.
                while (bOk && nRead < nWant)
                {
                    DWORD nGot = 0;
                    bOk = ::ReadFile(hSource, buffer.data() + nRead, nWant - nRead, &nGot, NULL) && nGot > 0;
                    nRead += nGot;
                }
                if (bOk)
                {
                    nCrc = Crc32(nCrc, buffer.data(), nRead);
                    bOk = WriteAll(buffer.data(), nRead);
                    nLeft -= nRead;
                }
            }
            // The file must not have changed while it was copied.
            bCopied = bOk && StampOfHandle(hSource) == stamp;
            // The checksum goes last and only after the second look at the stamp. Until it is
            // written the record counts as torn, so a crash during the copy cannot leave a base
            // that Read would accept.
            if (bCopied)
            {
                std::string crc;
                PutU32(crc, nCrc);
                bCopied = WriteAll(crc.data(), crc.size());
            }
        }
        ::CloseHandle(hSource);
    }
    if (bCopied)
        return TRUE;
    // What was written of the copy goes again; the base is then the file as it will be.
    if (!TruncateTo(static_cast<ULONGLONG>(start.QuadPart)))
        return FALSE;
    // Without the cut above, Read would stop at the half copy and never reach this record. The
    // result is TRUE here as well, so a caller cannot tell from it which kind of base was written.
    std::string record;
    AddBasePath(record);
    return Append(record);
}

// A successful write only hands the bytes to the system's cache; this forces them to the disk. No
// append calls it, so it is up to the caller when records have to survive a power failure.
BOOL CRecoveryFile::Flush()
{
    return IsOpen() && ::FlushFileBuffers(m_hFile);
}

// SetEndOfFile cuts at the current position, hence the move first. It would also lengthen the file
// if nLength lay beyond the end; the value meant for it is nGoodLength from Read.
BOOL CRecoveryFile::TruncateTo(ULONGLONG nLength)
{
    if (!IsOpen())
        return FALSE;
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(nLength);
    return ::SetFilePointerEx(m_hFile, at, NULL, FILE_BEGIN) && ::SetEndOfFile(m_hFile);
}

BOOL CRecoveryFile::Read(CRecoveryContents& rContents)
{
    rContents = CRecoveryContents();
    if (!IsOpen())
        return FALSE;
    LARGE_INTEGER zero, size;
    zero.QuadPart = 0;
    if (!::GetFileSizeEx(m_hFile, &size) || !::SetFilePointerEx(m_hFile, zero, NULL, FILE_BEGIN))
        return FALSE;
    std::string& data = rContents.data;
    data.resize(static_cast<size_t>(size.QuadPart));
    for (size_t at = 0; at < data.size();)
    {
        DWORD nWant = static_cast<DWORD>(std::min(data.size() - at, kChunk));
        DWORD nRead = 0;
        if (!::ReadFile(m_hFile, &data[at], nWant, &nRead, NULL))
            return FALSE;
        if (nRead == 0)
        {
            data.resize(at);   // shorter than it said
            break;
        }
        at += nRead;
    }
    // An empty file is not damaged, it just holds no records. One that is too short or begins with
    // other bytes is damaged, with nGoodLength left at 0. Both return TRUE, since the reading
    // itself worked.
    if (data.size() < sizeof(kMagic) || memcmp(data.data(), kMagic, sizeof(kMagic)) != 0)
    {
        rContents.bDamaged = !data.empty();
        data.clear();
        return TRUE;
    }
    size_t at = sizeof(kMagic);
    BOOL bBase = FALSE;
    for (;;)
    {
        // Fewer than 12 bytes cannot be a record, even one with an empty payload. As at never
        // passes the size, the difference does not wrap; it is 0 after a file that ends cleanly.
        if (data.size() - at < kHeaderBytes + 4)
            break;
        DWORD nType = GetU32(data.data() + at);
        size_t nPayload = GetU32(data.data() + at + 4);
        if (data.size() - at - kHeaderBytes - 4 < nPayload)
            break;
        // Header and payload lie side by side, so one call covers both. With a payload of 10 bytes
        // it runs over 18, and the stored checksum is at offset 18 of the record.
        DWORD nCrc = Crc32(0, data.data() + at, kHeaderBytes + nPayload);
        if (nCrc != GetU32(data.data() + at + kHeaderBytes + nPayload))
            break;
        CPayloadReader reader(data.data() + at + kHeaderBytes, nPayload);
        switch (nType)
        {
        case RR_DOCUMENT:
            rContents.bDocument = reader.Text(rContents.strPath);
            break;
        case RR_SAVE_REFUSAL:
            reader.Text(rContents.strSaveRefusal);
            break;
        case RR_BASE_EMPTY:
        case RR_BASE_FILE:
        case RR_BASE_PATH:
            bBase = TRUE;
            break;
        case RR_SNAPSHOT:
        case RR_PROPERTIES:
        case RR_TRANSLATION:
            // bBase is 0 or 1, so changes are counted only once a base record has been seen. A
            // record of a type not listed here is skipped without ending the reading.
            rContents.nChanges += bBase;
            break;
        }
        at += kHeaderBytes + nPayload + 4;
    }
    rContents.bDamaged = at != data.size();
    rContents.nGoodLength = at;
    // Dropping the tail is what lets RecordsOf trust the lengths it finds without looking at the
    // checksums.
    data.resize(at);
    return TRUE;
}

BOOL CRecoveryFile::Replay(const CRecoveryContents& contents, CDictionary& rDict, LPCSTR lpszTempFolder)
{
    rDict.Clear();
    BOOL bBaseRead = TRUE;
    BOOL bTableChanged = FALSE;   // the lookup table holds changes the arrays do not show yet
    for (const CRecordView& record : RecordsOf(contents.data))
    {
        CPayloadReader reader(record.pPayload, record.nPayload);
        switch (record.nType)
        {
        case RR_BASE_EMPTY:
            rDict.Clear();
            bTableChanged = FALSE;
            break;
        case RR_BASE_FILE:
            bBaseRead = LoadBaseBytes(record, rDict, lpszTempFolder);
            // After a failed load the lookup table and the arrays may disagree, so the rebuild at
            // the end is asked for even when no change follows.
            bTableChanged = !bBaseRead;
            break;
        case RR_BASE_PATH:
            // Read has kept the path of the last document record, so that one is used even if it
            // stands behind this record in the journal.
            bBaseRead = !contents.strPath.IsEmpty() && rDict.Load(contents.strPath);
            bTableChanged = !bBaseRead;
            break;
        case RR_SNAPSHOT:
        {
            rDict.Clear();
            DWORD nCount = 0;
            if (!ReadProperties(reader, rDict) || !reader.U32(nCount))
                break;
            CString source, translation;
            // An entry is stored only when both its texts could be read; a count larger than the
            // entries present just ends the loop early.
            for (DWORD i = 0; i < nCount && reader.Text(source) && reader.Text(translation); i++)
                rDict.StoreEntry(source, translation);
            // A snapshot holds the whole dictionary, so a base that could not be read earlier no
            // longer matters.
            bBaseRead = TRUE;
            bTableChanged = TRUE;
            break;
        }
        case RR_PROPERTIES:
            ReadProperties(reader, rDict);
            break;
        case RR_TRANSLATION:
        {
            CString source, translation;
            if (reader.Text(source) && reader.Text(translation) && !source.IsEmpty())
            {
                rDict.StoreEntry(source, translation);
                bTableChanged = TRUE;
            }
            break;
        }
        }
    }
    // Done once after the last record rather than after each change, so the cost does not grow
    // with the number of changes.
    if (bTableChanged)
        rDict.RebuildFromTable();
    return bBaseRead;
}

std::vector<CString> CRecoveryFile::List(LPCSTR lpszFolder)
{
    std::vector<CString> paths;
    WIN32_FIND_DATAA data;
    // The pattern becomes "Recovery-*.tvr". Journals whose writers still run are listed too; Claim
    // fails on those. No match and a missing folder both give an empty list.
    HANDLE hFind = ::FindFirstFileA(InFolder(lpszFolder, CString(kPrefix) + "*" + kSuffix), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return paths;
    do
    {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            paths.push_back(InFolder(lpszFolder, data.cFileName));
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    // The order in which the system hands out names depends on the file system. Name order is
    // fixed but says nothing about age, as the names are random.
    std::sort(paths.begin(), paths.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return paths;
}

void CRecoveryFile::AddRecord(std::string& rOut, DWORD nType, const std::string& payload)
{
    // rOut may already hold records, and the checksum must cover this one alone. With 20 bytes
    // present and a payload of 4, it runs over bytes 20 to 31 and is stored at 32 to 35.
    const size_t nStart = rOut.size();
    PutU32(rOut, nType);
    PutU32(rOut, static_cast<DWORD>(payload.size()));
    rOut += payload;
    PutU32(rOut, Crc32(0, rOut.data() + nStart, rOut.size() - nStart));
}

void CRecoveryFile::AddDocument(std::string& rOut, LPCSTR lpszPath)
{
    std::string payload;
    // NULL is written as an empty text, which a reader takes for an untitled document.
    PutText(payload, CString(lpszPath != NULL ? lpszPath : ""));
    AddRecord(rOut, RR_DOCUMENT, payload);
}

void CRecoveryFile::AddSaveRefusal(std::string& rOut, LPCSTR lpszRefusal)
{
    std::string payload;
    PutText(payload, CString(lpszRefusal != NULL ? lpszRefusal : ""));
    AddRecord(rOut, RR_SAVE_REFUSAL, payload);
}

void CRecoveryFile::AddBaseEmpty(std::string& rOut)
{
    AddRecord(rOut, RR_BASE_EMPTY, std::string());
}

void CRecoveryFile::AddBasePath(std::string& rOut)
{
    AddRecord(rOut, RR_BASE_PATH, std::string());
}

// Replay reads exactly this layout: three properties, the count, then source and translation in
// turn. A change here needs the same change there, and would make journals already written
// unreadable.
std::string CRecoveryFile::SnapshotPayload(const CDictionary& dict)
{
    std::string payload;
    PutText(payload, dict.GetLanguage());
    PutText(payload, dict.GetAuthor());
    PutText(payload, dict.GetNote());
    PutU32(payload, static_cast<DWORD>(dict.GetCount()));
    // Sized once, then filled in place: at a million entries a growing string would copy tens of
    // megabytes, and append's checks would cost as much as the copying of the texts. A big dictionary
    // is measured and copied in ranges on several threads (the snapshot is made on the UI thread, which
    // changes nothing meanwhile, and the texts are only read).
    const int nCount = dict.GetCount();
    const unsigned nWorkers = dictionary_detail::WorkerCount(static_cast<size_t>(nCount));
    auto range = [nCount, nWorkers](unsigned t, int& rBegin, int& rEnd) {
        // The end of one range is the start of the next by the same formula, so no entry is missed
        // or written twice: 10 entries on 3 workers give 0-3, 3-6 and 6-10. The product is taken
        // in 64 bits because count times worker could overflow an int.
        rBegin = static_cast<int>(static_cast<long long>(nCount) * t / nWorkers);
        rEnd = static_cast<int>(static_cast<long long>(nCount) * (t + 1) / nWorkers);
    };
    std::vector<size_t> arrStart(nWorkers + 1, 0);   // where each range's bytes begin, from the first range
    dictionary_detail::RunShared(nWorkers, [&](unsigned t) {
        int nBegin, nEnd;
        range(t, nBegin, nEnd);
        size_t n = 0;
        // The 8 is the two 32-bit lengths in front of the texts. This must agree with what put
        // writes below, or the ranges would overlap or leave gaps.
        for (int i = nBegin; i < nEnd; i++)
            n += 8 + static_cast<size_t>(dict.GetSource(i).GetLength()) + static_cast<size_t>(dict.GetTranslation(i).GetLength());
        // Each worker writes only its own slot, so no lock is needed; slot 0 stays 0 for the first
        // range.
        arrStart[t + 1] = n;
    });
    // Turns sizes into starting offsets: 30, 20 and 50 bytes become 0, 30, 50 and 100, the last
    // being the total.
    for (unsigned t = 0; t < nWorkers; t++)
        arrStart[t + 1] += arrStart[t];
    const size_t nHead = payload.size();
    payload.resize(nHead + arrStart[nWorkers]);
    // With no entries nHead equals the size; std::string allows that index and nothing is written
    // through the pointer.
    char* const pOut = &payload[nHead];
    // The texts of the entries in position order lie one after another, as the file gave them.
    dictionary_detail::RunShared(nWorkers, [&](unsigned t) {
        int nBegin, nEnd;
        range(t, nBegin, nEnd);
        size_t nAt = arrStart[t];
        auto put = [pOut, &nAt](const CEntryText& text) {
            const DWORD n = static_cast<DWORD>(text.GetLength());
            char* p = pOut + nAt;
            p[0] = static_cast<char>(n & 0xFF);
            p[1] = static_cast<char>((n >> 8) & 0xFF);
            p[2] = static_cast<char>((n >> 16) & 0xFF);
            p[3] = static_cast<char>((n >> 24) & 0xFF);
            // memcpy wants valid pointers even for zero bytes, so an empty text writes its length
            // alone.
            if (n > 0)
                memcpy(p + 4, text.GetString(), n);
            nAt += 4 + n;
        };
        for (int i = nBegin; i < nEnd; i++)
        {
            put(dict.GetSource(i));
            put(dict.GetTranslation(i));
        }
    });
    return payload;
}

void CRecoveryFile::AddSnapshot(std::string& rOut, const CDictionary& dict)
{
    AddRecord(rOut, RR_SNAPSHOT, SnapshotPayload(dict));
}

void CRecoveryFile::AddProperties(std::string& rOut, const CDictionary& dict)
{
    std::string payload;
    PutText(payload, dict.GetLanguage());
    PutText(payload, dict.GetAuthor());
    PutText(payload, dict.GetNote());
    AddRecord(rOut, RR_PROPERTIES, payload);
}

void CRecoveryFile::AddTranslation(std::string& rOut, const CString& strSource, const CString& strTranslation)
{
    std::string payload;
    PutText(payload, strSource);
    PutText(payload, strTranslation);
    AddRecord(rOut, RR_TRANSLATION, payload);
}

// Start with 0 and pass the last result to continue over further bytes; no bytes give nCrc back
// unchanged. The inversion on entry undoes the one on return, which is what makes such chaining
// work.
DWORD CRecoveryFile::Crc32(DWORD nCrc, const void* p, size_t n)
{
    // Eight tables: eight bytes a step (the base file and the snapshots are tens of megabytes).
    static const struct CTables
    {
        DWORD t[8][256];
        CTables()
        {
            // Table 0 is the effect of one byte, worked out bit by bit with the reflected CRC-32
            // polynomial. Table k is the same byte followed by k zero bytes, derived from the
            // table before it.
            for (DWORD i = 0; i < 256; i++)
            {
                DWORD c = i;
                for (int k = 0; k < 8; k++)
                    c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                t[0][i] = c;
            }
            for (int k = 1; k < 8; k++)
                for (DWORD i = 0; i < 256; i++)
                    t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
        }
    } s_tables;
    const DWORD(*t)[256] = s_tables.t;
    const char* pc = static_cast<const char*>(p);
    nCrc = ~nCrc;
    for (; n >= 8; n -= 8, pc += 8)
    {
        // The running value is 32 bits wide and so mixes only with the first four bytes. The first
        // byte has seven more behind it in the step and takes table 7, the last takes table 0.
        const DWORD one = GetU32(pc) ^ nCrc;
        const DWORD two = GetU32(pc + 4);
        nCrc = t[7][one & 0xFF] ^ t[6][(one >> 8) & 0xFF] ^ t[5][(one >> 16) & 0xFF] ^ t[4][one >> 24] ^
               t[3][two & 0xFF] ^ t[2][(two >> 8) & 0xFF] ^ t[1][(two >> 16) & 0xFF] ^ t[0][two >> 24];
    }
    // The 0 to 7 bytes left over go one at a time: 21 bytes are two steps of eight and five single
    // ones.
    const unsigned char* u = reinterpret_cast<const unsigned char*>(pc);
    for (size_t i = 0; i < n; i++)
        nCrc = t[0][(nCrc ^ u[i]) & 0xFF] ^ (nCrc >> 8);
    return ~nCrc;
}
