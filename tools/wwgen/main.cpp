// wwgen <WordNet folder> <dictionary file>: writes the Word Tool's dictionary from WordNet 3.0.
#include "wwgenerator.h"

#include <chrono>
#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    // A wrong call ends with 2 and a failed build with 1, so a script can tell them apart.
    if (argc != 3) {
        std::fprintf(stderr, "usage: wwgen <WordNet folder> <dictionary file>\n");
        return 2;
    }
    // A steady clock, so a change of the system time during the build does not distort the
    // seconds.
    const auto start = std::chrono::steady_clock::now();
    try {
        // The builder reports its failures as exceptions, numbers that std::stoul cannot read
        // included; they end in the handler below.
        const TWordNetBuildStats s = BuildDictionaryFromWordNet(argv[1], argv[2]);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "wwgen: %zu synsets, %zu index words, %zu relations (%zu joined whole synsets), %zu bytes, %.1f s\n",
            s.Synsets, s.Words, s.Relations, s.DroppedWordNumbers, s.Bytes, seconds);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "wwgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
