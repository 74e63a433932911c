// Generates the memory benchmark's files: a memory of N translated entries of UI-like texts (words of a
// vocabulary drawn with Zipf's law, placeholders, punctuation), and a dictionary of M untranslated
// entries, most of them revisions of memory texts (a word changed, added or removed, punctuation or
// letter case changed, a placeholder added), the rest new texts; each also as a PO catalogue and template.
#include "../BenchRandom.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{

// Pronounceable words from syllables; word i is drawn with weight 1 / (i + 1).
class Vocabulary
{
public:
    // Fills m_words and m_cumulative in step, so index i means the same word in both. Draw takes
    // the size less one as its upper bound, so n must be at least 1.
    Vocabulary(Random& rng, size_t n) : m_cumulative(n)
    {
        static const char* const s_syllables[] = { "ba", "ke", "lo", "mi", "nu", "ra", "se", "ti", "vo", "za",
                                                   "dor", "fen", "gal", "hur", "jin", "pel", "qua", "ros", "sta", "wen" };
        std::unordered_set<std::string> seen;
        double sum = 0;
        for (size_t i = 0; i < n; ++i)
        {
            std::string w;
            do
            {
                w.clear();
                // Words past index 400 get one more syllable to leave room for distinct ones. One
                // to three syllables give at most 20 + 400 + 8000 = 8420 spellings, and the loop
                // below would never end for a vocabulary of 60000; two to four give up to 168400.
                const size_t parts = 1 + rng.Below(3) + (i > 400 ? 1 : 0);
                for (size_t p = 0; p < parts; ++p)
                    w += s_syllables[rng.Below(20)];
            } while (!seen.insert(w).second);
            m_words.push_back(w);
            sum += 1.0 / (i + 1);
            m_cumulative[i] = sum;
        }
        // Dividing by the total turns the running sums into shares that end at exactly 1. For
        // three words the sums 1, 1.5 and 1.833 become about 0.545, 0.818 and 1.
        for (double& c : m_cumulative)
            c /= sum;
    }
    const std::string& Draw(Random& rng) const
    {
        const double u = rng.Unit();
        size_t lo = 0, hi = m_cumulative.size() - 1;
        // Binary search for the first word whose share reaches u. With the three shares 0.545,
        // 0.818 and 1, u = 0.6 first lowers hi to 1, then raises lo to 1, and word 1 is drawn.
        while (lo < hi)
        {
            const size_t mid = (lo + hi) / 2;
            if (m_cumulative[mid] < u)
                lo = mid + 1;
            else
                hi = mid;
        }
        return m_words[lo];
    }

private:
    std::vector<std::string> m_words;
    std::vector<double> m_cumulative;
};

std::vector<std::string> Words(Random& rng, const Vocabulary& vocabulary)
{
    std::vector<std::string> words;
    // Three draws added together make middling lengths commoner than the extremes: 1 to 11 words,
    // before a possible placeholder. The leading 1 keeps the list from being empty, which Revise
    // relies on when it picks a word.
    const size_t n = 1 + rng.Below(4) + rng.Below(4) + rng.Below(5);
    for (size_t i = 0; i < n; ++i)
        words.push_back(vocabulary.Draw(rng));
    // About one text in six gets a placeholder; the + 1 lets it also land after the last word.
    if (rng.Below(6) == 0)
        words.insert(words.begin() + rng.Below(words.size() + 1), rng.Below(2) ? "%d" : "%s");
    return words;
}

std::string Join(const std::vector<std::string>& words, const std::string& ending)
{
    std::string s;
    for (const std::string& w : words)
        s += (s.empty() ? "" : " ") + w;
    // Only an ASCII lowercase letter is raised, so a text starting with a placeholder keeps its
    // "%d" or "%s" intact.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = static_cast<char>(s[0] - 32);
    return s + ending;
}

const char* Ending(Random& rng)
{
    // The empty ending is listed three times, so about three texts in eight have no closing
    // punctuation.
    static const char* const s_endings[] = { "", "", "", ".", "?", "...", ":", "!" };
    return s_endings[rng.Below(8)];
}

// A revision of a text's words: one of the changes translators meet between releases.
std::string Revise(Random& rng, const Vocabulary& vocabulary, std::vector<std::string> words, std::string ending)
{
    // The words and ending are copies, so the memory's stored lists stay as they were. A change
    // may have no effect, such as drawing the same word again; main then drops the result as
    // already seen.
    switch (rng.Below(6))
    {
    case 0: words[rng.Below(words.size())] = vocabulary.Draw(rng); break;                   // a word changed
    case 1: words.insert(words.begin() + rng.Below(words.size() + 1), vocabulary.Draw(rng)); break; // added
    case 2:
        // A text of one word gains a word instead, since removing its only one would leave nothing
        // but the ending.
        if (words.size() > 1)
            words.erase(words.begin() + rng.Below(words.size()));                             // removed
        else
            words.push_back(vocabulary.Draw(rng));
        break;
    // A full stop is dropped, while any other ending, including none, is replaced by one.
    case 3: ending = ending == "." ? "" : "."; break;                                         // punctuation
    case 4:                                                                                   // letter case
        for (char& c : words[rng.Below(words.size())])
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
        break;
    default: words.push_back("%d"); break;                                                    // a placeholder
    }
    return Join(words, ending);
}

std::string PoString(const std::string& s)
{
    std::string out = "\"";
    for (char c : s)
    {
        if (c == '"')
            out += "\\\"";
        else
            out += c; // the texts' "\n" is written as such: a line break in both formats
    }
    return out + "\"";
}

bool WriteFiles(const std::string& base, const std::vector<std::pair<std::string, std::string> >& entries)
{
    // Binary mode keeps the line ends as written on every platform: CR LF in the dictionary, LF
    // alone in the catalogue.
    FILE* dic = fopen((base + ".dic").c_str(), "wb");
    FILE* po = fopen((base + ".po").c_str(), "wb");
    if (dic == NULL || po == NULL)
        return false;
    fprintf(dic, "[Vocabra 1.0]\r\n[Bench]\r\n[gen-memory]\r\n[]\r\n;01.01.2026 00:00.00\r\n\r\n");
    // In a PO file the entry with the empty msgid is the header, and it declares the character
    // set.
    fprintf(po, "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n");
    for (const auto& e : entries)
    {
        fprintf(dic, "%s\r\n%s\r\n\r\n", e.first.c_str(), e.second.c_str());
        fprintf(po, "msgid %s\nmsgstr %s\n\n", PoString(e.first).c_str(), PoString(e.second).c_str());
    }
    // Output is buffered, so a full disk may show only when fclose flushes it; hence its result
    // decides success.
    return fclose(dic) == 0 && fclose(po) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        fprintf(stderr, "usage: gen-memory N M MEMORY-BASE NEW-BASE   (writes BASE.dic and BASE.po)\n");
        return 2;
    }
    const size_t n = strtoull(argv[1], NULL, 10);
    const size_t m = strtoull(argv[2], NULL, 10);
    // One generator with a fixed seed serves every step, so an added or moved draw changes all the
    // texts generated after it.
    Random rng(2027);
    Vocabulary sources(rng, 60000);
    Vocabulary targets(rng, 60000);
    // Shared by both loops, so a new text never repeats a memory text or another new one.
    std::unordered_set<std::string> seen;
    std::vector<std::vector<std::string> > words;
    std::vector<std::string> endings;
    std::vector<std::pair<std::string, std::string> > memory;
    while (memory.size() < n)
    {
        std::vector<std::string> w = Words(rng, sources);
        const std::string ending = Ending(rng);
        std::string s = Join(w, ending);
        if (!seen.insert(s).second)
            continue;
        // Pushed together with the ending and the entry, only after the duplicate test, so that
        // one index finds all three. The words are kept apart because Revise works on them, not on
        // the joined text.
        words.push_back(w);
        endings.push_back(ending);
        // The translation is drawn independently from the second vocabulary and shares only the
        // ending with its source; its length and placeholders may differ.
        memory.emplace_back(s, Join(Words(rng, targets), ending));
    }
    std::vector<std::pair<std::string, std::string> > fresh;
    while (fresh.size() < m)
    {
        std::string s;
        // About seven tries in ten revise a memory text. Rejected duplicates are drawn afresh, so
        // the final share can differ slightly.
        if (rng.Below(10) < 7)
        {
            const size_t i = rng.Below(n);
            s = Revise(rng, sources, words[i], endings[i]);
        }
        else
            s = Join(Words(rng, sources), Ending(rng));
        if (!seen.insert(s).second)
            continue;
        // The empty translation is what leaves the entry untranslated in both formats.
        fresh.emplace_back(s, std::string());
    }
    if (!WriteFiles(argv[3], memory) || !WriteFiles(argv[4], fresh))
    {
        fprintf(stderr, "gen-memory: cannot write the files\n");
        return 1;
    }
    return 0;
}
