#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>

// The width of each text one font drew, by text: long lists and tables repeat their texts (a
// check shows the same lines again, a column its values), and shaping a text is the most of a
// measure. Forgotten when the font changes, and once it holds more texts than a window shows in
// a long while.
class TextWidths {
public:
    int Of(const QFont &font, const QString &text) {
        if (font != font_ || widths_.size() > MaxTexts) {
            widths_.clear();
            font_ = font;
        }
        auto known = widths_.constFind(text);
        if (known == widths_.constEnd())
            known = widths_.insert(text, QFontMetrics(font_).horizontalAdvance(text));
        return *known;
    }

private:
    static constexpr qsizetype MaxTexts = 100000;
    QFont font_;
    QHash<QString, int> widths_;
};
