// SPDX-License-Identifier: GPL-3.0-or-later
// Faces for the records' fonts, and the character sets of 8-bit text.
#include "metafile_fonts.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>
#include <utility>

#include "metafile_player.h"

namespace pictures::metafile {
namespace {

// Chooses an installed-style family name for a record's font and converts text between 8-bit
// character sets and UTF-16. The character set number selects a codec for decoding, and the same
// codec is then run backwards to turn spacing given per byte into spacing per UTF-16 unit. Symbol
// text takes a second step: its codes are decoded unchanged and then mapped through a table to
// real characters. Encoding goes the other way and reports which character set it used. The
// functions keep no state between calls.
enum Charset {
    kAnsi = 0, kSymbol = 2, kShiftJis = 128, kHangul = 129, kGb2312 = 134, kBig5 = 136, kGreek = 161,
    kTurkish = 162, kHebrew = 177, kArabic = 178, kBaltic = 186, kRussian = 204, kThai = 222, kEastEurope = 238
};

// Numbers without a case of their own, kAnsi among them, are read as windows-1252, so the result
// is never null.
const char* charsetEncoding(int charset) {
    switch (charset) {
    case kShiftJis: return "Shift_JIS";
    case kHangul: return "EUC-KR";
    case kGb2312: return "GBK";
    case kBig5: return "Big5";
    case kGreek: return "windows-1253";
    case kTurkish: return "windows-1254";
    case kHebrew: return "windows-1255";
    case kArabic: return "windows-1256";
    case kBaltic: return "windows-1257";
    case kRussian: return "windows-1251";
    case kThai: return "windows-874";
    case kEastEurope: return "windows-1250";
    // A symbol font's codes are kept as they are; symbolText() reads them.
    case kSymbol: return "ISO-8859-1";
    default: return "windows-1252";
    }
}

// The characters the symbol face shows at 0x20..0xFF; 0 where it shows
// the code's own character.
constexpr char16_t kSymbolCodes[224] = {
    // 0x20
    0, 0, 0x2200, 0, 0x2203, 0, 0, 0x220B, 0, 0, 0x2217, 0, 0, 0x2212, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B,
    0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8,
    0x0396, 0, 0x2234, 0, 0x22A5, 0,
    // 0x60
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB,
    0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8,
    0x03B6, 0, 0, 0, 0x223C, 0,
    // 0x80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190,
    0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260,
    0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282,
    0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227,
    0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7,
    0x23A8, 0x23A9, 0x23AA, 0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4,
    0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,
};

// Faces whose widths the free faces keep, by lower-case name.
const std::pair<const char*, const char*> kCompatibleFaces[] = {
    {"arial", "Liberation Sans"},          {"helvetica", "Liberation Sans"},
    {"arial mt", "Liberation Sans"},       {"helv", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},  {"microsoft sans serif", "Liberation Sans"},
    {"swiss", "Liberation Sans"},          {"sansserif", "Liberation Sans"},
    {"sans serif", "Liberation Sans"},     {"sans-serif", "Liberation Sans"},
    {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},
    {"tms rmn", "Liberation Serif"},       {"ms serif", "Liberation Serif"},
    {"roman", "Liberation Serif"},         {"serif", "Liberation Serif"},
    {"courier new", "Liberation Mono"},    {"courier", "Liberation Mono"},
    {"monospaced", "Liberation Mono"},     {"monospace", "Liberation Mono"},
    {"modern", "Liberation Mono"},         {"fixedsys", "Liberation Mono"},
    {"terminal", "Liberation Mono"},       {"lucida console", "Liberation Mono"},
    {"consolas", "Liberation Mono"},       {"calibri", "Carlito"},
    {"calibri light", "Carlito"},          {"cambria", "Caladea"},
    {"cambria math", "Caladea"},           {"symbol", "Liberation Serif"},
};

// Chinese, Japanese and Korean text: the script by the character set or,
// in a font that does not say, by the face's name.
QString cjkFamily(const Font& font, const QString& name) {
    // These are looked for anywhere in the lower-cased face name, so "sun" also finds "simsun".
    // They decide only between serif and sans, not the script.
    static const char* const kSerifNames[] = {"ming", "song", "sun", "mincho", "batang", "kai", "明", "宋", "楷"};
    // The first entry found inside the name wins, so order matters if a name could match two.
    // Entries must be lower case, as the name has been lowered before it gets here.
    static const char* const kNames[][2] = {
        {"ming", "TC"}, {"細明", "TC"}, {"標楷", "TC"}, {"正黑", "TC"}, {"simsun", "SC"}, {"simhei", "SC"},
        {"宋体", "SC"}, {"黑体", "SC"}, {"yahei", "SC"}, {"ms mincho", "JP"}, {"ms gothic", "JP"},
        {"ms pgothic", "JP"}, {"ms pmincho", "JP"}, {"meiryo", "JP"}, {"ｍｓ", "JP"}, {"batang", "KR"},
        {"gulim", "KR"}, {"dotum", "KR"}, {"malgun", "KR"}, {"바탕", "KR"}, {"굴림", "KR"}, {"돋움", "KR"}};
    const char* script = nullptr;
    // A character set that names a script outranks the face; the name is searched only for the
    // other sets.
    switch (font.charset) {
    case kBig5: script = "TC"; break;
    case kGb2312: script = "SC"; break;
    case kShiftJis: script = "JP"; break;
    case kHangul: script = "KR"; break;
    default:
        for (const auto& n : kNames)
            if (name.contains(QString::fromUtf8(n[0]))) {
                script = n[1];
                break;
            }
    }
    // An empty result tells fontFamily() that this is not such a font, and it goes on to pitch and
    // family.
    if (!script) return {};
    bool serif = false;
    for (const char* n : kSerifNames) serif = serif || name.contains(QString::fromUtf8(n));
    // With character set 0, "simsun" gives the script SC and matches "sun", so the result is "Noto
    // Serif CJK SC".
    return QStringLiteral("Noto %1 CJK %2").arg(serif ? "Serif" : "Sans", script);
}

}  // namespace

// Tries the exact face name first, then the Chinese, Japanese and Korean scripts, and last the
// pitch and family bits. A known face therefore wins over the character set: "Arial" with
// kShiftJis still gives "Liberation Sans". The result is never empty.
QString fontFamily(const Font& font) {
    const QString name = QString::fromStdU16String(font.face).trimmed().toLower();
    for (const auto& [face, family] : kCompatibleFaces)
        if (name == QLatin1String(face)) return QString::fromLatin1(family);
    const QString cjk = cjkFamily(font, name);
    if (!cjk.isEmpty()) return cjk;
    constexpr int kFixedPitch = 1, kRoman = 0x10, kModern = 0x30;
    const int family = font.pitchAndFamily & 0xF0;
    // Either sign of a typewriter face is enough: 0x01 matches by its pitch, 0x30 by its family.
    // For 0x12 neither holds, and the next test picks the serif face.
    if ((font.pitchAndFamily & 3) == kFixedPitch || family == kModern) return QStringLiteral("Liberation Mono");
    if (family == kRoman) return QStringLiteral("Liberation Serif");
    return QStringLiteral("Liberation Sans");
}

// Goes by the face name alone, ignoring case and outer spaces; a font that has only the symbol
// character set does not count.
bool isSymbolFont(const Font& font) {
    return QString::fromStdU16String(font.face).trimmed().compare(QLatin1String("symbol"), Qt::CaseInsensitive) == 0;
}

// Replaces each UTF-16 unit by exactly one other, so spacing held per unit still fits the result.
QString symbolText(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        char16_t code = c.unicode();
        // Symbol codes may also come in the private range at 0xF000. 0xF061 becomes 0x61, whose
        // table entry at index 0x41 is 0x03B1, the Greek alpha.
        if (code >= 0xF020 && code <= 0xF0FF) code -= 0xF000;
        if (code >= 0x20 && code <= 0xFF && kSymbolCodes[code - 0x20] != 0) code = kSymbolCodes[code - 0x20];
        c = QChar(code);
    }
    return out;
}

// With both spacing lists empty, the run decoder returns as soon as it has the text.
std::u16string decodeCharset(const std::uint8_t* bytes, std::size_t size, int charset) {
    return decodeCharsetRun(bytes, size, charset, {}, {}).text;
}

// Decodes the bytes, then adds up the per-byte advances and rises of each character so that they
// match the UTF-16 units of the text. Either list comes back empty when it was not given for every
// byte or when the characters cannot be matched to their bytes; the text is returned all the same.
DecodedText decodeCharsetRun(const std::uint8_t* bytes, std::size_t size, int charset,
                             const std::vector<double>& advances, const std::vector<double>& rises) {
    DecodedText out;
    if (size == 0) return out;
    const QByteArray data(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const char* name = charsetEncoding(charset);
    QStringDecoder decoder(name);
    // Without a codec for the name, each byte becomes the character of the same code, and the loop
    // below likewise counts one byte per character.
    const QString text = decoder.isValid() ? QString(decoder(data)) : QString::fromLatin1(data);
    out.text = text.toStdU16String();
    // A list is used only if it has one entry per byte, and each is judged by itself.
    const bool across = advances.size() == size, down = rises.size() == size;
    if (!across && !down) return out;
    // Each character's bytes, found by encoding it again; a run that does
    // not come back to its own length keeps no spacing.
    QStringEncoder encoder(name);
    std::size_t at = 0;
    std::vector<double> a, d;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character and must be encoded whole to find its byte count.
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // At least one byte is counted, so `at` always moves on. A two-byte Shift_JIS character
        // with advances 7 and 5 gets a single advance of 12.
        const std::size_t n =
            encoder.isValid() ? std::max<std::size_t>(1, std::size_t(QByteArray(encoder(text.mid(i, units))).size())) : 1;
        double sumA = 0, sumD = 0;
        // The encoded length may differ from what was read, so the sum must also stop at the end
        // of the lists.
        for (std::size_t k = at; k < at + n && k < size; ++k) {
            sumA += across ? advances[k] : 0;
            sumD += down ? rises[k] : 0;
        }
        a.push_back(sumA), d.push_back(sumD);
        // The second half of a pair advances nothing of its own.
        if (units == 2) a.push_back(0), d.push_back(0), ++i;
        at += n;
    }
    // A different total means some character was matched to the wrong bytes, and its sums would
    // shift the glyphs.
    if (at != size) return out;
    if (across) out.advances = std::move(a);
    if (down) out.rises = std::move(d);
    return out;
}

// Sets `charset` on every path to the set that the returned bytes are to be read with; its value
// on entry is not used.
std::string encodeText(const std::u16string& text, int& charset) {
    const QString s = QString::fromStdU16String(text);
    bool latin = true;
    // Empty text counts as Latin too and gives no bytes with kAnsi.
    for (QChar c : s) latin = latin && c.unicode() < 0x100;
    if (latin) {
        charset = kAnsi;
        return s.toLatin1().toStdString();
    }
    // Chinese text in either script has a code in GBK, which old-form
    // readers know as character set 134.
    QStringEncoder encoder("GBK");
    // Without a GBK codec the text is still written, but characters from 0x100 up are lost.
    if (!encoder.isValid()) {
        charset = kAnsi;
        return s.toLatin1().toStdString();
    }
    // One such character is enough to put the whole text in GBK, whatever its script, since a text
    // carries a single character set.
    charset = kGb2312;
    const QByteArray bytes = encoder(s);
    return bytes.toStdString();
}

}  // namespace pictures::metafile
