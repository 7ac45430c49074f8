// SPDX-License-Identifier: GPL-3.0-or-later
// text_ink REF OURS_BEFORE BLANK_BEFORE OURS_AFTER BLANK_AFTER: how well the
// text of two playbacks of a metafile meets the reference picture's.
// Our text ink: pixels of OURS that differ from our BLANK (the same file
// with its text records showing spaces). The reference's text ink: pixels of
// REF that differ from BLANK_AFTER, within 6 px of either side's ink (the
// text zone, so that figures drawn differently do not count). Prints, for
// before and after: ref ink, ref ink with ours within 1 px, our ink, our ink
// with the reference's within 1 px; then pixels equal to REF, and all pixels.
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <vector>
static QRgb px(const QImage& i, int x, int y) {
    const QRgb p = i.pixel(x, y);
    const int a = qAlpha(p);
    auto c = [a](int v) { return (v * a + 255 * (255 - a)) / 255; };
    return qRgb(c(qRed(p)), c(qGreen(p)), c(qBlue(p)));
}
static bool differ(QRgb a, QRgb b, int tol) {
    return std::abs(qRed(a) - qRed(b)) > tol || std::abs(qGreen(a) - qGreen(b)) > tol || std::abs(qBlue(a) - qBlue(b)) > tol;
}
int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: text_ink REF OURS_BEFORE BLANK_BEFORE OURS_AFTER BLANK_AFTER\n");
        return 2;
    }
    QImage im[5];
    for (int i = 0; i < 5; ++i) {
        im[i] = QImage(argv[i + 1]).convertToFormat(QImage::Format_ARGB32);
        if (im[i].isNull()) {
            std::fprintf(stderr, "text_ink: cannot read %s\n", argv[i + 1]);
            return 1;
        }
    }
    const int w = im[0].width(), h = im[0].height();
    for (int i = 1; i < 5; ++i) if (im[i].size() != im[0].size()) { std::printf("size-mismatch\n"); return 1; }
    std::vector<char> R(w * h), B(w * h), A(w * h), Z(w * h);
    long eqB = 0, eqA = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb r = px(im[0], x, y), ob = px(im[1], x, y), bb = px(im[2], x, y), oa = px(im[3], x, y), ba = px(im[4], x, y);
            R[y * w + x] = differ(r, ba, 48);
            B[y * w + x] = differ(ob, bb, 48);
            A[y * w + x] = differ(oa, ba, 48);
            eqB += !differ(r, ob, 16);
            eqA += !differ(r, oa, 16);
        }
    auto near = [&](const std::vector<char>& m, int x, int y, int d) {
        for (int dy = -d; dy <= d; ++dy)
            for (int dx = -d; dx <= d; ++dx) {
                const int X = x + dx, Y = y + dy;
                if (X >= 0 && Y >= 0 && X < w && Y < h && m[Y * w + X]) return true;
            }
        return false;
    };
    std::vector<char> U(w * h);
    for (int i = 0; i < w * h; ++i) U[i] = A[i] || B[i];
    for (int y = 0; y < h; ++y) for (int x = 0; x < w; ++x) Z[y * w + x] = near(U, x, y, 6);
    long nr = 0, hb = 0, ha = 0, nb = 0, gb = 0, na = 0, ga = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            if (R[i] && Z[i]) { ++nr; hb += near(B, x, y, 1); ha += near(A, x, y, 1); }
            if (B[i]) { ++nb; gb += near(R, x, y, 1); }
            if (A[i]) { ++na; ga += near(R, x, y, 1); }
        }
    std::printf("%ld %ld %ld %ld  %ld %ld %ld %ld  %ld %ld %ld\n", nr, hb, nb, gb, nr, ha, na, ga, eqB, eqA, long(w) * h);
}
