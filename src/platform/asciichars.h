#pragma once
// Character classes of the ASCII range alone, for names and numbers the program writes and reads
// back itself (file names, host names, session names): QChar's own classes take in every script.
#include <QChar>

inline bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

inline bool IsAsciiLower(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

inline bool IsAsciiUpper(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

inline bool IsAsciiLetter(QChar c)
{
    return IsAsciiLower(c) || IsAsciiUpper(c);
}
