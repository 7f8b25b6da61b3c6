// wwlookup <dictionary file> <word>...: prints each word's senses, synonyms and "Type of" words
// (one line per sense); with "-n COUNT" and one word list file, times COUNT look-ups instead.
#include "wordprocessor/wwengine/wwdata.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

// Exit status is 2 for too few arguments, 1 when an exception reaches the handler below, and 0
// otherwise.
int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: wwlookup <dictionary file> <word>... | -n COUNT <word list file>\n");
        return 2;
    }
    TWWDatabase db;
    db.SetFileName(argv[1]);
    try {
        // The timing mode needs exactly five arguments; with any other number, "-n" falls through
        // and is looked up as an ordinary word.
        if (std::strcmp(argv[2], "-n") == 0 && argc == 5) {
            std::vector<std::string> words;
            std::ifstream in(argv[4]);
            // Whole lines are read, so an entry may contain spaces; blank lines are dropped.
            for (std::string w; std::getline(in, w);)
                if (!w.empty())
                    words.push_back(w);
            // std::stol throws when no number can be read, which ends in the handler below with
            // status 1.
            const long count = std::stol(argv[3]);
            size_t senses = 0;
            // The clock starts after the list is in memory, so reading it isn't timed.
            const auto start = std::chrono::steady_clock::now();
            // The list repeats until COUNT is reached: 3 words and a COUNT of 7 use indices 0, 1,
            // 2, 0, 1, 2, 0. The empty check prevents a modulo by zero.
            for (long i = 0; i < count && !words.empty(); ++i) {
                db.LookUpWord(words[static_cast<size_t>(i) % words.size()]);
                senses += db.Lookup.Senses.size();
            }
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%ld look-ups, %zu senses, %.2f s\n", count, senses, s);
            return 0;
        }
        for (int i = 2; i < argc; ++i) {
            db.LookUpWord(argv[i]);
            std::printf("== %s: %zu senses\n", argv[i], db.Lookup.Senses.size());
            for (const auto &s : db.Lookup.Senses) {
                std::printf("  %s: %s: %s", TWordLookup::SectionLabel(*s).c_str(), s->HeadWord.c_str(),
                            s->Gloss.c_str());
                for (const auto &w : s->Words)
                    std::printf(" [%s]", w.Word.c_str());
                std::printf("\n");
            }
            // Printed once per word, after its senses, even when no related words follow.
            std::printf("  Type of:");
            for (const auto &w : db.Lookup.RelatedWordsOfType(6))
                std::printf(" %s;", w.Word.c_str());
            std::printf("\n");
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "wwlookup: %s\n", e.what());
        return 1;
    }
    return 0;
}
