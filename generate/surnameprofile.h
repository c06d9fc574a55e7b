#pragma once

#include <QString>

namespace generate {

// What the window knows about the surname of the last run: its characters
// and, from the dictionary, their pinyin, tones, strokes, elements and
// unlucky marks, each as text.
struct SurnameProfile {
    QString Word;
    QString PY;
    QString YD;
    QString strokes;
    QString wuxing;
    QString xiong;

    void clear() { *this = SurnameProfile(); }
};

} // namespace generate
