// Cuts a text into the tokens of a byte-pair encoding of the chat models, as the chat service counts them.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One encoding: a pattern that splits a text into pieces, and the ranks of the byte sequences that merge into
// tokens. Each piece of the text (as UTF-8 bytes) becomes one token when the whole piece has a rank; otherwise its
// bytes are merged pair by pair, always the adjacent pair whose merged bytes have the lowest rank (the leftmost of
// equal ones), until no adjacent pair has a rank. Immutable once made and safe to use from any thread.
class BytePairEncoding {
public:
    // The encoding "cl100k_base" or "o200k_base", read from the rank tables built into the program on first use;
    // nullptr for another name.
    static const BytePairEncoding *named(const QString &name);

    QString name() const { return m_name; }
    // The number of tokens of `text` read as ordinary text: the text of a special token (such as
    // "<|endoftext|>") counts as the characters it is made of.
    qsizetype count(const QString &text) const;
    // The tokens' ranks in order.
    std::vector<int> encode(const QString &text) const;

    BytePairEncoding(const QString &name, const QString &pattern, const QByteArray &rankTable);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Appends the ranks of one piece's tokens to `out`.
    void encodePiece(std::string_view piece, std::vector<int> &out) const;
    int rank(std::string_view bytes) const;
    // Calls `piece` for the UTF-8 bytes of each piece of `text`.
    template<typename F>
    void forEachPiece(const QString &text, F &&piece) const;

    QString m_name;
    QRegularExpression m_split;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> m_ranks;
};
