#pragma once

#include <stdexcept>
#include <string>

// Failures of the dictionary engine. Every reader fault (a missing, short or damaged file, a
// value out of range) is one of these; the engine never reads or writes past a buffer.
class EWWError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A synset that does not hold the word an index entry names.
class EWWKeyWordError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The coder was given nothing to encode, or a symbol its model cannot code.
class ECompressError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
