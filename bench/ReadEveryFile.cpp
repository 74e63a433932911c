// read-every-file: walks a folder tree and reads every file with the bare kernel calls, one after
// the other, or with --threads N on N threads while the walk goes on; the tarvol benchmark prints its
// times as the floors that a scan of the tree stands on.
#include "framework/base/Afx.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

#ifdef _WIN32
const char SEPARATOR = '\\';
#else
const char SEPARATOR = '/';
#endif

// Reads one file whole into the buffer; false when it cannot be opened.
bool ReadOne(const std::string& path, char* pBuffer, DWORD nBuffer, unsigned long long& rnBytes)
{
    HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD dwRead;
    // Each pass overwrites the buffer, since only the byte count matters. With a 64 KiB buffer a
    // file of 150,000 bytes gives 65,536, 65,536 and 18,928, then a read of 0 bytes ends the loop.
    while (::ReadFile(hFile, pBuffer, nBuffer, &dwRead, NULL) && dwRead > 0)
        rnBytes += dwRead;
    ::CloseHandle(hFile);
    return true;
}

// The files found so far, handed to the reading threads in the order found.
struct SharedPaths
{
    // Guards the three fields below. Paths before next are already taken by a thread; the vector
    // only grows, so the indexes stay valid.
    std::mutex lock;
    std::condition_variable ready;
    std::vector<std::string> paths;
    size_t next = 0;
    bool done = false;
};

// Used only when the walk itself reads the files; each reading thread has a buffer of its own.
char g_buffer[64 * 1024];

// With pShared set, the walk only queues paths and leaves both counters untouched. A folder that
// cannot be listed is skipped.
void ReadTree(const std::string& folder, unsigned long long& rnBytes, int& rnFiles, SharedPaths* pShared)
{
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((folder + SEPARATOR + "*.*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    // Subfolders wait until the search handle is closed, so the recursion holds one open search at
    // most, however deep the tree.
    std::vector<std::string> folders;
    do
    {
        std::string path = folder + SEPARATOR + data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            // Following these two entries would send the recursion back into the same folder or up
            // to its parent.
            if (strcmp(data.cFileName, ".") != 0 && strcmp(data.cFileName, "..") != 0)
                folders.push_back(path);
            continue;
        }
        if (pShared != NULL)
        {
            std::lock_guard<std::mutex> lock(pShared->lock);
            pShared->paths.push_back(path);
            pShared->ready.notify_one();
        }
        else if (ReadOne(path, g_buffer, sizeof(g_buffer), rnBytes))
            ++rnFiles;
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    for (const std::string& sub : folders)
        ReadTree(sub, rnBytes, rnFiles, pShared);
}

void ReadShared(SharedPaths& shared, std::atomic<unsigned long long>& rnBytes, std::atomic<int>& rnFiles)
{
    std::vector<char> buffer(64 * 1024);
    unsigned long long nBytes = 0;
    int nFiles = 0;
    std::unique_lock<std::mutex> lock(shared.lock);
    for (;;)
    {
        shared.ready.wait(lock, [&] { return shared.done || shared.next < shared.paths.size(); });
        // The wait also ends when done is set with paths still queued; those are read first, and a
        // thread leaves only once none remain.
        if (shared.next == shared.paths.size())
            break;
        // A copy, because the walk's push_back may move the vector's strings once the lock is
        // released.
        std::string path = shared.paths[shared.next++];
        lock.unlock();
        if (ReadOne(path, buffer.data(), (DWORD)buffer.size(), nBytes))
            ++nFiles;
        lock.lock();
    }
    rnBytes += nBytes;
    rnFiles += nFiles;
}

} // namespace

int main(int argc, char** argv)
{
    int nThreads = 0;
    if (argc == 4 && strcmp(argv[1], "--threads") == 0)
    {
        nThreads = atoi(argv[2]);
        // Shifts the arguments so that argv[1] is the folder in both forms: "--threads 4 DIR" goes
        // from argc 4 to 2.
        argv += 2;
        argc -= 2;
    }
    if (argc != 2 || nThreads < 0)
    {
        fprintf(stderr, "usage: read-every-file [--threads N] FOLDER\n");
        return 2;
    }
    unsigned long long nBytes = 0;
    int nFiles = 0;
    if (nThreads == 0)
        ReadTree(argv[1], nBytes, nFiles, NULL);
    else
    {
        SharedPaths shared;
        std::atomic<unsigned long long> nSharedBytes(0);
        std::atomic<int> nSharedFiles(0);
        std::vector<std::thread> threads;
        for (int i = 0; i < nThreads; ++i)
            threads.emplace_back(ReadShared, std::ref(shared), std::ref(nSharedBytes), std::ref(nSharedFiles));
        ReadTree(argv[1], nBytes, nFiles, &shared);
        {
            // Setting done under the lock keeps a thread from missing the wake-up between testing
            // the condition and going to sleep.
            std::lock_guard<std::mutex> lock(shared.lock);
            shared.done = true;
        }
        shared.ready.notify_all();
        for (std::thread& thread : threads)
            thread.join();
        // Complete only after the joins, as each thread adds its totals when it ends.
        nBytes = nSharedBytes;
        nFiles = nSharedFiles;
    }
    printf("%d files, %llu bytes\n", nFiles, nBytes);
    return 0;
}
