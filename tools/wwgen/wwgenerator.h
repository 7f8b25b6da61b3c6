#pragma once

// Builds the dictionary file from a WordNet 3.0 database folder (data.*, index.*, *.exc).

#include <string>

struct TWordNetBuildStats
{
    size_t Synsets = 0, Words = 0, Relations = 0, Bytes = 0, DroppedWordNumbers = 0;
};

// Reads `wordnetDir`, writes the dictionary file to `outFile`; throws std::runtime_error (with
// the reason) on unreadable input or any limit of the file format.
TWordNetBuildStats BuildDictionaryFromWordNet(const std::string &wordnetDir, const std::string &outFile);
