// make_media: paints every picture and synthesises every sound Drizzlet uses.
//
//   drizzlet_media [output-directory [icon-directory]]   (default: "data", no icon)
//
// Given an icon directory, it also writes the Windows icon drizzlet.ico there,
// and installer.bmp, the picture of the installer's welcome and finish pages.
//
// Everything is computed from code: no randomness from the clock, so two runs
// write identical files. Shapes are anti-aliased by supersampling each pixel.

#include "files/Media.hpp"
#include "gameplay/Playfield.hpp"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

// ---------------------------------------------------------------------------
// Small maths helpers
// ---------------------------------------------------------------------------

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

float smoothstep(float e0, float e1, float v)
{
    const float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// Integer hash -> [0, 1). Gives every tile / plank its own stable little quirk.
float hash2(int x, int y, int seed = 0)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u
                      + static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

// Smooth value noise in [0, 1] with features about `scale` pixels apart.
float valueNoise(float x, float y, float scale, int seed)
{
    const float fx = x / scale;
    const float fy = y / scale;
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const float tx = smoothstep(0.0f, 1.0f, fx - static_cast<float>(ix));
    const float ty = smoothstep(0.0f, 1.0f, fy - static_cast<float>(iy));
    const float a = hash2(ix, iy, seed);
    const float b = hash2(ix + 1, iy, seed);
    const float c = hash2(ix, iy + 1, seed);
    const float d = hash2(ix + 1, iy + 1, seed);
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

// ---------------------------------------------------------------------------
// Colours and the canvas
// ---------------------------------------------------------------------------

// Straight (not premultiplied) RGBA, each channel 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba rgb(int r, int g, int b, float a = 1.0f)
{
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}

Rgba mix(const Rgba& p, const Rgba& q, float t)
{
    return {lerp(p.r, q.r, t), lerp(p.g, q.g, t), lerp(p.b, q.b, t), lerp(p.a, q.a, t)};
}

Rgba scaled(const Rgba& c, float k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Rgba withAlpha(Rgba c, float a)
{
    c.a = a;
    return c;
}

float luminance(const Rgba& c)
{
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Piecewise-linear colour ramp; stops must be sorted by position.
struct Stop {
    float at;
    Rgba colour;
};

Rgba ramp(const std::vector<Stop>& stops, float t)
{
    if (t <= stops.front().at)
        return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const float span = stops[i].at - stops[i - 1].at;
            return mix(stops[i - 1].colour, stops[i].colour, (t - stops[i - 1].at) / span);
        }
    }
    return stops.back().colour;
}

class Canvas
{
public:
    Canvas(int w, int h) : m_w(w), m_h(h), m_px(static_cast<std::size_t>(w * h)) {}

    int width() const { return m_w; }
    int height() const { return m_h; }

    Rgba& at(int x, int y) { return m_px[static_cast<std::size_t>(y * m_w + x)]; }
    const Rgba& at(int x, int y) const { return m_px[static_cast<std::size_t>(y * m_w + x)]; }

    // Porter-Duff "over" with straight alpha.
    void blend(int x, int y, const Rgba& src)
    {
        if (src.a <= 0.0f)
            return;
        Rgba& dst = at(x, y);
        const float outA = src.a + dst.a * (1.0f - src.a);
        const float keep = dst.a * (1.0f - src.a);
        dst.r = (src.r * src.a + dst.r * keep) / outA;
        dst.g = (src.g * src.a + dst.g * keep) / outA;
        dst.b = (src.b * src.a + dst.b * keep) / outA;
        dst.a = outA;
    }

    // Give fully transparent pixels the colour of their visible neighbours so
    // that smooth scaling does not pull dark fringes into the edges.
    void bleedEdges()
    {
        std::vector<Rgba> copy = m_px;
        for (int y = 0; y < m_h; ++y) {
            for (int x = 0; x < m_w; ++x) {
                if (at(x, y).a > 0.0f)
                    continue;
                Rgba sum;
                float weight = 0.0f;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= m_w || ny >= m_h)
                            continue;
                        const Rgba& n = at(nx, ny);
                        sum.r += n.r * n.a;
                        sum.g += n.g * n.a;
                        sum.b += n.b * n.a;
                        weight += n.a;
                    }
                }
                if (weight > 0.0f)
                    copy[static_cast<std::size_t>(y * m_w + x)] = {
                        sum.r / weight, sum.g / weight, sum.b / weight, 0.0f};
            }
        }
        m_px = copy;
    }

    template <class Fn>
    void forEachPixel(Fn fn)
    {
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                at(x, y) = fn(at(x, y));
    }

    bool save(const std::string& path) const
    {
        auto byte = [](float v) { return static_cast<sf::Uint8>(std::lround(clamp01(v) * 255.0f)); };
        sf::Image image;
        image.create(static_cast<unsigned>(m_w), static_cast<unsigned>(m_h));
        for (int y = 0; y < m_h; ++y) {
            for (int x = 0; x < m_w; ++x) {
                const Rgba& c = at(x, y);
                image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                    sf::Color(byte(c.r), byte(c.g), byte(c.b), byte(c.a)));
            }
        }
        return image.saveToFile(path);
    }

private:
    int m_w;
    int m_h;
    std::vector<Rgba> m_px;
};

// Pixel range [x0, x1) x [y0, y1) that a shape may touch.
struct Box {
    int x0, y0, x1, y1;
};

// Paints one shape. `inside(x, y)` says whether a point belongs to the shape,
// `shade(x, y)` gives its colour (alpha included) there. Every pixel is sampled
// ss x ss times, which gives the coverage and so smooth edges.
template <class Inside, class Shade>
void paintShape(Canvas& canvas, Box box, Inside inside, Shade shade, int ss = 4)
{
    box.x0 = std::max(box.x0, 0);
    box.y0 = std::max(box.y0, 0);
    box.x1 = std::min(box.x1, canvas.width());
    box.y1 = std::min(box.y1, canvas.height());
    const float step = 1.0f / static_cast<float>(ss);
    const float samples = static_cast<float>(ss * ss);
    for (int py = box.y0; py < box.y1; ++py) {
        for (int px = box.x0; px < box.x1; ++px) {
            Rgba acc; // premultiplied sum
            for (int sy = 0; sy < ss; ++sy) {
                for (int sx = 0; sx < ss; ++sx) {
                    const float x = static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) * step;
                    const float y = static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) * step;
                    if (!inside(x, y))
                        continue;
                    const Rgba c = shade(x, y);
                    acc.r += c.r * c.a;
                    acc.g += c.g * c.a;
                    acc.b += c.b * c.a;
                    acc.a += c.a;
                }
            }
            if (acc.a <= 0.0f)
                continue;
            canvas.blend(px, py, {acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a / samples});
        }
    }
}

Box fullBox(const Canvas& c)
{
    return {0, 0, c.width(), c.height()};
}

auto everywhere = [](float, float) { return true; };

// Soft elliptical spot: 1 in the centre falling smoothly to 0 at the rim.
float softSpot(float x, float y, float cx, float cy, float rx, float ry)
{
    const float dx = (x - cx) / rx;
    const float dy = (y - cy) / ry;
    return 1.0f - smoothstep(0.0f, 1.0f, std::sqrt(dx * dx + dy * dy));
}

bool inEllipse(float x, float y, float cx, float cy, float rx, float ry)
{
    const float dx = (x - cx) / rx;
    const float dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

// Brushed-metal colour across a cylinder: t = 0 at the lit edge, 1 at the
// shadowed one. The bright band sits a quarter of the way in.
Rgba metal(float t, const Rgba& tint)
{
    static const std::vector<Stop> stops = {
        {0.00f, rgb(92, 98, 108)},
        {0.10f, rgb(176, 184, 194)},
        {0.24f, rgb(236, 240, 245)},
        {0.38f, rgb(178, 186, 196)},
        {0.62f, rgb(118, 126, 138)},
        {0.86f, rgb(70, 76, 88)},
        {1.00f, rgb(42, 46, 56)},
    };
    const Rgba base = ramp(stops, clamp01(t));
    return {base.r * tint.r, base.g * tint.g, base.b * tint.b, 1.0f};
}

// ---------------------------------------------------------------------------
// Drops (water and dung share the silhouette code)
// ---------------------------------------------------------------------------

// A tear-drop: pointed on top, round at the bottom. Its half width at a given
// height follows the classic tear-drop curve, 2 u^((1+m)/2) sqrt(1-u), scaled
// so that the widest point is `halfWidth`.
struct DropShape {
    float cx = 8.0f;
    float top = 0.5f;
    float bottom = 19.5f;
    float halfWidth = 7.3f;
    float sharpness = 1.25f; // m: larger gives a longer, thinner tip
    float lean = 0.0f;       // sideways shift of the tip
    float wobble = 0.0f;     // lumpiness of the outline

    float u(float y) const { return (y - top) / (bottom - top); }

    float centreAt(float y) const
    {
        const float k = 1.0f - clamp01(u(y));
        return cx + lean * k * k * k;
    }

    float halfAt(float y) const
    {
        const float v = u(y);
        if (v <= 0.0f || v >= 1.0f)
            return 0.0f;
        const float m = sharpness;
        const float peakU = (1.0f + m) / (2.0f + m);
        auto curve = [m](float w) { return 2.0f * std::pow(w, (1.0f + m) * 0.5f) * std::sqrt(1.0f - w); };
        float h = halfWidth * curve(v) / curve(peakU);
        if (wobble > 0.0f)
            h *= 1.0f + wobble * std::sin(v * 3.0f * kPi + 0.6f);
        return h;
    }

    bool contains(float x, float y) const { return std::fabs(x - centreAt(y)) < halfAt(y); }

    // -1 at the left edge, 0 in the middle, +1 at the right edge.
    float across(float x, float y) const
    {
        const float h = halfAt(y);
        return h > 0.0f ? (x - centreAt(y)) / h : 0.0f;
    }

    DropShape inset(float by) const
    {
        DropShape s = *this;
        s.top += by * 1.8f;
        s.bottom -= by;
        s.halfWidth -= by;
        return s;
    }
};

Box dropBox()
{
    return {0, 0, 16, 20};
}

// Paints the water drop onto `c` at `scale` times its 16 x 20 size, its
// top-left corner at (ox, oy). At scale 1 from the corner it is kropelka.png;
// the window icon takes it at every size Windows asks for.
void paintWaterDropAt(Canvas& c, float scale, float ox, float oy)
{
    const DropShape outer;
    const DropShape body = outer.inset(0.9f);
    const Box box{static_cast<int>(std::floor(ox)), static_cast<int>(std::floor(oy)),
        static_cast<int>(std::ceil(ox + 16.0f * scale)), static_cast<int>(std::ceil(oy + 20.0f * scale))};
    // Every shape below is written in the drop's own 16 x 20 units.
    auto inDrop = [&](const DropShape& shape) {
        return [&, shape](float x, float y) { return shape.contains((x - ox) / scale, (y - oy) / scale); };
    };
    auto shaded = [&](auto shade) {
        return [&, shade](float x, float y) { return shade((x - ox) / scale, (y - oy) / scale); };
    };

    // Dark rim: the whole silhouette; the body covers all but its edge.
    paintShape(c, box, inDrop(outer),
        shaded([&](float, float y) { return mix(rgb(20, 62, 150), rgb(12, 40, 112), clamp01(outer.u(y))); }));

    // Body: lit from the upper left, deeper blue towards the lower right.
    paintShape(c, box, inDrop(body), shaded([&](float x, float y) {
        const float nx = body.across(x, y);
        const float v = clamp01(body.u(y));
        const float light = clamp01(0.55f - 0.45f * nx - 0.25f * v);
        const Rgba shade = mix(rgb(28, 92, 212), rgb(86, 170, 250), light);
        const float edge = smoothstep(0.55f, 1.0f, std::fabs(nx));
        return mix(shade, rgb(26, 80, 190), 0.45f * edge);
    }));

    // Light passing through the water gathers in a crescent along the lower right.
    paintShape(c, box, inDrop(body), shaded([&](float x, float y) {
        const float dx = (x - 8.0f) / 5.8f;
        const float dy = (y - 13.2f) / 5.4f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float facing = clamp01((0.45f * dx + 0.89f * dy) / std::max(r, 0.001f));
        const float band = smoothstep(0.45f, 0.85f, r) * (1.0f - smoothstep(0.95f, 1.15f, r));
        return withAlpha(rgb(130, 210, 255), 0.7f * band * facing * facing);
    }));

    // Soft highlight streak on the upper left and a small sparkle above it.
    paintShape(c, box, inDrop(body), shaded([&](float x, float y) {
        const float streak = softSpot(x, y, 5.3f, 11.8f, 1.6f, 3.4f);
        const float dot = softSpot(x, y, 6.3f, 6.6f, 0.8f, 1.0f);
        return withAlpha(rgb(255, 255, 255), clamp01(0.95f * streak + 0.6f * dot));
    }));
}

Canvas paintWaterDrop()
{
    Canvas c(16, 20);
    paintWaterDropAt(c, 1.0f, 0.0f, 0.0f);
    c.bleedEdges();
    return c;
}

// The same drop with the colour drained out and dimmed.
Canvas dimmed(Canvas c)
{
    c.forEachPixel([](Rgba p) {
        const float grey = luminance(p);
        Rgba q = mix(p, Rgba{grey, grey, grey, p.a}, 0.82f);
        q = scaled(q, 0.55f);
        q.b += 0.03f; // a faint cool cast keeps it from looking muddy
        return q;
    });
    return c;
}

Canvas paintDungDrop()
{
    Canvas c(16, 20);
    DropShape outer;
    outer.top = 1.0f;
    outer.halfWidth = 7.5f;
    outer.sharpness = 0.9f;
    outer.lean = 2.6f;
    outer.wobble = 0.06f;
    const DropShape body = outer.inset(0.9f);

    paintShape(
        c, dropBox(), [&](float x, float y) { return outer.contains(x, y); },
        [](float, float) { return rgb(52, 30, 14); });

    paintShape(
        c, dropBox(), [&](float x, float y) { return body.contains(x, y); },
        [&](float x, float y) {
            const float nx = body.across(x, y);
            const float v = clamp01(body.u(y));
            const float light = clamp01(0.6f - 0.4f * nx - 0.35f * v);
            const Rgba shade = mix(rgb(92, 56, 26), rgb(156, 104, 56), light);
            // Coils: each roll is lighter on top and creased underneath.
            const float roll = std::fmod(v * 3.0f + 0.12f * nx * nx + 2.0f, 1.0f);
            const float crease = smoothstep(0.78f, 0.97f, roll);
            const float bulge = 1.0f - std::fabs(roll - 0.35f) * 2.0f;
            Rgba out = mix(shade, rgb(62, 36, 16), 0.55f * crease * smoothstep(0.2f, 0.4f, v));
            out = mix(out, rgb(178, 128, 76), 0.18f * clamp01(bulge) * (1.0f - nx) * 0.5f);
            return out;
        });

    // Matte sheen, much duller than on water.
    paintShape(
        c, dropBox(), [&](float x, float y) { return body.contains(x, y); },
        [&](float x, float y) {
            return withAlpha(rgb(236, 196, 150), 0.45f * softSpot(x, y, 5.6f, 11.5f, 1.6f, 2.6f));
        });
    c.bleedEdges();
    return c;
}

// ---------------------------------------------------------------------------
// Pipe
// ---------------------------------------------------------------------------

// As wide as the board up to the side panel; a nozzle over the middle of
// each drip point's drop.
constexpr int kPipeWidth = static_cast<int>(Playfield::panelX - Playfield::pipeX);
constexpr int kPipeHeight = 24;
constexpr float kTubeTop = 0.5f;
constexpr float kTubeBottom = 12.0f;
constexpr float kNozzles[] = {Playfield::dripPointX[0] - Playfield::pipeX + Playfield::dropImageHalfWidth,
    Playfield::dripPointX[1] - Playfield::pipeX + Playfield::dropImageHalfWidth,
    Playfield::dripPointX[2] - Playfield::pipeX + Playfield::dropImageHalfWidth};
constexpr float kFlanges[] = {6.0f, 110.0f, 218.0f, 318.0f};

Canvas paintPipe()
{
    Canvas c(kPipeWidth, kPipeHeight);
    const Box all = fullBox(c);
    const Rgba copper = rgb(250, 178, 132);
    const Rgba brass = rgb(240, 206, 128);
    const Rgba darkCopper = rgb(226, 158, 116);

    // Soft shadow the pipe throws onto the wall beneath it.
    paintShape(
        c, all, [](float, float y) { return y > kTubeBottom - 1.0f; },
        [](float, float y) {
            const float t = (y - (kTubeBottom - 1.0f)) / 9.0f;
            return withAlpha(rgb(0, 0, 0), 0.30f * (1.0f - smoothstep(0.0f, 1.0f, t)));
        });

    // The tube itself, with a faint brushed grain along its length.
    paintShape(
        c, all, [](float, float y) { return y >= kTubeTop && y <= kTubeBottom; },
        [&](float x, float y) {
            const float t = (y - kTubeTop) / (kTubeBottom - kTubeTop);
            const float grain = 0.97f + 0.06f * valueNoise(x, y * 8.0f, 14.0f, 7);
            return scaled(metal(t, copper), grain);
        });

    // Nozzles: a hexagonal nut round the tube, then a short tapering spout.
    for (const float nx : kNozzles) {
        const Box near{static_cast<int>(nx) - 8, 0, static_cast<int>(nx) + 9, kPipeHeight};
        const float nutTop = kTubeBottom - 3.6f;
        const float nutBottom = kTubeBottom + 1.4f;
        const float nutHalf = 5.4f;
        paintShape(
            c, near, [&](float x, float y) { return std::fabs(x - nx) <= nutHalf && y >= nutTop && y <= nutBottom; },
            [&](float x, float y) {
                // Three flat faces seen from the front: lit, middle, shaded.
                const float across = (x - nx) / nutHalf;
                const float face = across < -0.45f ? 0.18f : (across < 0.45f ? 0.42f : 0.8f);
                const float v = (y - nutTop) / (nutBottom - nutTop);
                return scaled(metal(face, brass), 1.08f - 0.3f * v);
            });
        const float spoutTop = nutBottom;
        const float tip = 15.0f;
        auto spoutHalf = [&](float y) { return lerp(3.2f, 2.2f, (y - spoutTop) / (tip - spoutTop)); };
        paintShape(
            c, near, [&](float x, float y) { return y >= spoutTop && y <= tip && std::fabs(x - nx) <= spoutHalf(y); },
            [&](float x, float y) {
                const float t = 0.5f + 0.5f * (x - nx) / spoutHalf(y);
                Rgba m = metal(t, brass);
                // The open end is dark inside.
                if (y > tip - 0.7f)
                    m = mix(m, rgb(20, 24, 30), 0.7f);
                return m;
            });
    }

    // Flanges with two bolts each; the last one meets the side wall.
    for (const float fx : kFlanges) {
        const float half = fx > 300.0f ? 5.0f : 3.5f;
        const float bottom = kTubeBottom + 1.6f;
        paintShape(
            c, {static_cast<int>(fx) - 7, 0, static_cast<int>(fx) + 8, kPipeHeight},
            [&](float x, float y) { return std::fabs(x - fx) <= half && y <= bottom; },
            [&](float x, float y) {
                const float t = clamp01(y / bottom);
                Rgba m = metal(t, darkCopper);
                const float side = (x - fx) / half;
                if (side < -0.7f)
                    m = mix(m, rgb(240, 244, 248), 0.35f); // lit left face
                else if (side > 0.7f)
                    m = mix(m, rgb(30, 34, 42), 0.45f); // shadowed right face
                return m;
            });
        for (const float by : {3.2f, 8.8f}) {
            paintShape(
                c, {static_cast<int>(fx) - 3, 0, static_cast<int>(fx) + 4, kPipeHeight},
                [&](float x, float y) { return inEllipse(x, y, fx, by, 1.4f, 1.4f); },
                [&](float x, float y) {
                    const float t = clamp01(0.5f + 0.35f * ((x - fx) + (y - by)));
                    return metal(t, brass);
                });
        }
    }
    c.bleedEdges();
    return c;
}

// ---------------------------------------------------------------------------
// Playfield background
// ---------------------------------------------------------------------------

constexpr int kFieldW = static_cast<int>(Playfield::width);
constexpr int kFieldH = static_cast<int>(Playfield::height);
constexpr float kSkirtTop = 546.0f;
constexpr float kFloorTop = 556.0f;
constexpr float kTile = 40.0f;
constexpr float kGrout = 1.6f;

// Colour of the tiled wall at a point (no floor).
Rgba wallAt(float x, float y)
{
    // Dusky slate-teal, darker up under the ceiling and towards the floor.
    static const std::vector<Stop> gradient = {
        {0.0f, rgb(30, 38, 46)},
        {0.35f, rgb(44, 55, 63)},
        {0.75f, rgb(47, 57, 64)},
        {1.0f, rgb(36, 43, 50)},
    };
    Rgba base = ramp(gradient, y / kSkirtTop);

    // Tiles in a stack bond, each a touch different in tone.
    const float offsetY = 8.0f; // leave the first row of tiles partly hidden by the pipe
    const float lx = std::fmod(x, kTile);
    const float ly = std::fmod(y + offsetY, kTile);
    const int tx = static_cast<int>(x / kTile);
    const int ty = static_cast<int>((y + offsetY) / kTile);
    const float tone = 0.955f + 0.07f * hash2(tx, ty, 3);
    base = scaled(base, tone);

    // Low, slow unevenness of the glaze.
    base = scaled(base, 0.97f + 0.06f * valueNoise(x, y, 23.0f, 11));

    // Glazed tile edges: a bright lip top-left, a shade bottom-right.
    const float fromLeft = lx - kGrout;
    const float fromTop = ly - kGrout;
    const float fromRight = kTile - lx;
    const float fromBottom = kTile - ly;
    if (fromLeft < 0.0f || fromTop < 0.0f)
        return scaled(base, 0.7f); // grout
    const float lip = 1.0f - smoothstep(0.0f, 2.2f, std::min(fromLeft, fromTop));
    const float shade = 1.0f - smoothstep(0.0f, 2.6f, std::min(fromRight, fromBottom));
    base = mix(base, scaled(base, 1.3f), 0.45f * lip);
    base = mix(base, scaled(base, 0.72f), 0.6f * shade);

    // A faint diagonal sheen across each tile.
    const float diag = (lx + ly) / (2.0f * kTile);
    base = scaled(base, 1.0f + 0.035f * std::sin(diag * kPi));
    return base;
}

Rgba skirtingAt(float, float y)
{
    const float t = (y - kSkirtTop) / (kFloorTop - kSkirtTop);
    Rgba c = mix(rgb(58, 60, 64), rgb(30, 32, 36), t);
    if (t < 0.15f)
        c = mix(c, rgb(96, 100, 106), 0.6f); // rounded top catches the light
    return c;
}

// Worn stone slabs seen slightly from above: seams run towards a point far
// above the middle of the playfield.
Rgba floorAt(float x, float y)
{
    const float depth = (y - kFloorTop) / (kFieldH - kFloorTop); // 0 far .. 1 near
    Rgba c = mix(rgb(44, 42, 42), rgb(66, 62, 58), depth);
    const float vanishX = 162.0f;
    const float vanishY = 380.0f;
    const float spread = (x - vanishX) * (kFieldH - vanishY) / (y - vanishY); // x at the bottom edge
    const float slab = 64.0f;
    const float local = std::fmod(spread + slab * 20.0f + slab * 0.5f, slab);
    const int sx = static_cast<int>(std::floor((spread + slab * 20.0f + slab * 0.5f) / slab));
    const int row = y < 575.0f ? 0 : 1;
    c = scaled(c, 0.95f + 0.09f * hash2(sx, row, 5));
    c = scaled(c, 0.96f + 0.08f * valueNoise(x, y * 2.0f, 17.0f, 13));
    const float seamWidth = 1.1f * (y - vanishY) / (kFieldH - vanishY);
    if (local < seamWidth || std::fabs(y - 575.0f) < 0.7f)
        c = scaled(c, 0.62f);
    // Contact shadow under the skirting board.
    c = scaled(c, 1.0f - 0.45f * (1.0f - smoothstep(0.0f, 7.0f, y - kFloorTop)));
    return c;
}

Canvas paintBackground()
{
    Canvas c(kFieldW, kFieldH);
    paintShape(
        c, fullBox(c), everywhere,
        [](float x, float y) {
            if (y < kSkirtTop)
                return wallAt(x, y);
            if (y < kFloorTop)
                return skirtingAt(x, y);
            return floorAt(x, y);
        },
        3);

    // Damp streaks on the wall below each nozzle.
    paintShape(
        c, {0, 36, kFieldW, static_cast<int>(kSkirtTop)}, everywhere,
        [](float x, float y) {
            float a = 0.0f;
            for (const float nx : kNozzles) {
                const float spread = 4.0f + (y - 36.0f) * 0.02f;
                const float wiggle = 1.2f * std::sin(y * 0.045f + nx);
                const float across = (x - nx - wiggle) / spread;
                const float fade = 1.0f - smoothstep(40.0f, 320.0f, y);
                a = std::max(a, 0.22f * std::exp(-across * across) * fade);
            }
            return withAlpha(rgb(14, 22, 30), a);
        },
        2);

    // A lamp somewhere above lights the middle of the wall a little.
    paintShape(
        c, fullBox(c), everywhere,
        [](float x, float y) {
            return withAlpha(rgb(170, 190, 200), 0.07f * softSpot(x, y, 162.0f, 230.0f, 260.0f, 330.0f));
        },
        1);

    // Gentle vignette.
    paintShape(
        c, fullBox(c), everywhere,
        [](float x, float y) {
            const float dx = (x - 162.0f) / 250.0f;
            const float dy = (y - 300.0f) / 380.0f;
            return withAlpha(rgb(6, 8, 12), 0.45f * smoothstep(0.55f, 1.25f, std::sqrt(dx * dx + dy * dy)));
        },
        1);
    return c;
}

// ---------------------------------------------------------------------------
// Side panel
// ---------------------------------------------------------------------------

constexpr int kPanelW = static_cast<int>(Playfield::width - Playfield::panelX);
constexpr int kPanelH = static_cast<int>(Playfield::height);

struct Slot {
    float x0, y0, x1, y1;
};

// Recesses behind the lives, the score, the record and the time.
const Slot kSlots[] = {
    {6.0f, 6.0f, 70.0f, 37.0f},
    {6.0f, 80.0f, 70.0f, 111.0f},
    {6.0f, 160.0f, 70.0f, 191.0f},
    {6.0f, 255.0f, 70.0f, 286.0f},
};

// Signed distance to a rounded rectangle (negative inside).
float roundedRectDistance(float x, float y, const Slot& s, float radius)
{
    const float cx = 0.5f * (s.x0 + s.x1);
    const float cy = 0.5f * (s.y0 + s.y1);
    const float qx = std::fabs(x - cx) - (0.5f * (s.x1 - s.x0) - radius);
    const float qy = std::fabs(y - cy) - (0.5f * (s.y1 - s.y0) - radius);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

void paintRivet(Canvas& c, float cx, float cy)
{
    const Box box{
        static_cast<int>(cx) - 3, static_cast<int>(cy) - 3, static_cast<int>(cx) + 4, static_cast<int>(cy) + 4};
    paintShape(
        c, box, [&](float x, float y) { return inEllipse(x, y, cx + 0.4f, cy + 0.6f, 2.0f, 2.0f); },
        [](float, float) { return rgb(14, 16, 20, 0.6f); });
    paintShape(
        c, box, [&](float x, float y) { return inEllipse(x, y, cx, cy, 1.7f, 1.7f); },
        [&](float x, float y) {
            const float t = clamp01(0.5f + 0.3f * ((x - cx) + (y - cy)));
            return metal(t, rgb(190, 198, 210));
        });
}

// The height of the caption lines under the slots, which the game writes into.
constexpr int kCapHeight = 7;

Canvas paintPanel()
{
    Canvas c(kPanelW, kPanelH);

    // Dark slate plate with a faint vertical brush.
    paintShape(
        c, fullBox(c), everywhere,
        [](float x, float y) {
            Rgba base = mix(rgb(50, 58, 70), rgb(34, 40, 50), y / kPanelH);
            base = scaled(base, 0.96f + 0.08f * valueNoise(x * 6.0f, y * 0.25f, 9.0f, 21));
            return base;
        },
        2);

    // Bevelled left edge: a dark seam, a bright chamfer, then a soft shade.
    paintShape(
        c, {0, 0, 12, kPanelH}, everywhere,
        [](float x, float) {
            if (x < 1.0f)
                return rgb(12, 14, 18);
            if (x < 4.0f)
                return mix(rgb(128, 140, 156), rgb(84, 94, 108), (x - 1.0f) / 3.0f);
            return withAlpha(rgb(12, 14, 18), 0.45f * (1.0f - smoothstep(4.0f, 10.0f, x)));
        },
        4);

    // Recessed slots: darker inside, shadow along the upper lip, light on the lower one.
    for (const Slot& s : kSlots) {
        const Box box{static_cast<int>(s.x0) - 2, static_cast<int>(s.y0) - 2, static_cast<int>(s.x1) + 3,
            static_cast<int>(s.y1) + 3};
        // Catch-light on the lower and right edge, just outside the hole.
        paintShape(
            c, box, [&](float x, float y) { return roundedRectDistance(x - 0.8f, y - 0.9f, s, 4.0f) < 0.0f; },
            [](float, float) { return rgb(110, 122, 138, 0.55f); });
        paintShape(
            c, box, [&](float x, float y) { return roundedRectDistance(x, y, s, 4.0f) < 0.0f; },
            [&](float x, float y) {
                const float fromTop = y - s.y0;
                const float fromLeft = x - s.x0;
                Rgba in = mix(rgb(22, 26, 33), rgb(28, 33, 41), (y - s.y0) / (s.y1 - s.y0));
                const float shadow = 1.0f - smoothstep(0.0f, 4.0f, std::min(fromTop, fromLeft * 1.6f));
                return mix(in, rgb(8, 9, 12), 0.7f * shadow);
            });
    }

    // A seam across the plate further down, held by rivets.
    paintShape(
        c, {0, 318, kPanelW, 324}, [](float x, float) { return x >= 4.0f; },
        [](float, float y) { return y < 320.5f ? rgb(14, 16, 20) : rgb(86, 96, 110, 0.7f); });
    for (const float ry : {340.0f, 580.0f}) {
        paintRivet(c, 12.0f, ry);
        paintRivet(c, 64.0f, ry);
    }

    // Under each slot a line of its own between two rivets, for what the slot
    // shows: the game writes those words there in the player's language
    // (PanelCaptions), so the plate carries none.
    for (const Slot& s : kSlots) {
        const int top = static_cast<int>(s.y1) + 5;
        paintRivet(c, 12.0f, static_cast<float>(top) + 0.5f * kCapHeight);
        paintRivet(c, 64.0f, static_cast<float>(top) + 0.5f * kCapHeight);
    }
    return c;
}

// ---------------------------------------------------------------------------
// Bucket
// ---------------------------------------------------------------------------

constexpr int kBucket = Playfield::bucketSize;
constexpr float kBucketMid = Playfield::bucketHalfWidth;
constexpr float kRimBottom = 4.6f;

// Half width of the bucket body at height y (it tapers towards the bottom).
float bucketHalf(float y)
{
    return lerp(28.5f, 22.5f, clamp01((y - 2.0f) / 60.0f));
}

// Bottom edge, bowed down a little: we see the bucket slightly from above.
float bucketBottom(float x)
{
    return 61.6f + 2.0f * std::sqrt(clamp01(1.0f - std::pow((x - kBucketMid) / 22.5f, 2.0f)));
}

// How far a point on a horizontal ring round the bucket hangs below its ends.
float ringSag(float x, float y)
{
    return 2.2f * std::sqrt(clamp01(1.0f - std::pow((x - kBucketMid) / bucketHalf(y), 2.0f)));
}

Canvas paintBucket()
{
    Canvas c(kBucket, kBucket);
    const Box all = fullBox(c);
    const Rgba paint = rgb(205, 84, 58); // red enamel, multiplied by the lighting

    auto inBody = [](float x, float y) {
        return y >= 2.0f && std::fabs(x - kBucketMid) <= bucketHalf(y) && y <= bucketBottom(x);
    };

    // Enamelled body, shaded as a cylinder lit from the upper left.
    paintShape(c, all, inBody, [&](float x, float y) {
        const float across = (x - kBucketMid) / bucketHalf(y);
        const float t = 0.5f + 0.5f * across;
        static const std::vector<Stop> light = {
            {0.0f, rgb(120, 120, 120)},
            {0.12f, rgb(200, 200, 200)},
            {0.28f, rgb(255, 255, 255)},
            {0.45f, rgb(215, 215, 215)},
            {0.75f, rgb(150, 150, 150)},
            {1.0f, rgb(78, 78, 78)},
        };
        const Rgba l = ramp(light, t);
        Rgba out{paint.r * l.r, paint.g * l.g, paint.b * l.b, 1.0f};
        // A glossy streak and a darker bottom where the light fails.
        out = mix(out, rgb(255, 226, 214), 0.35f * softSpot(t, y, 0.27f, 26.0f, 0.06f, 34.0f));
        out = scaled(out, 1.0f - 0.25f * smoothstep(40.0f, 64.0f, y));
        return out;
    });

    // Two pressed rings: a lit upper lip and a shaded groove below it.
    for (const float ringY : {20.0f, 46.0f}) {
        paintShape(
            c, all,
            [&](float x, float y) {
                const float d = y - (ringY + ringSag(x, y));
                return inBody(x, y) && d >= -1.6f && d <= 1.6f;
            },
            [&](float x, float y) {
                const float d = y - (ringY + ringSag(x, y));
                const float t = 0.5f + 0.5f * (x - kBucketMid) / bucketHalf(y);
                const float side = 1.0f - 0.55f * smoothstep(0.3f, 1.0f, t);
                return d < 0.0f ? withAlpha(scaled(rgb(255, 210, 196), side), 0.45f) : rgb(40, 14, 10, 0.5f);
            });
    }

    // Steel bottom hoop.
    paintShape(
        c, all, [&](float x, float y) { return inBody(x, y) && y >= bucketBottom(x) - 3.0f; },
        [&](float x, float y) {
            const float t = 0.5f + 0.5f * (x - kBucketMid) / bucketHalf(y);
            return scaled(metal(t, rgb(230, 232, 236)), 0.85f);
        });

    // Handle ears, riveted to the body just under the rim.
    for (const float side : {-1.0f, 1.0f}) {
        const float ex = kBucketMid + side * 25.5f;
        const float ey = 8.5f;
        paintShape(
            c, all, [&](float x, float y) { return inEllipse(x, y, ex, ey, 3.0f, 3.4f); },
            [&](float x, float y) {
                const float t = clamp01(0.45f + 0.25f * ((x - ex) + (y - ey)));
                return metal(t, rgb(225, 228, 235));
            });
        paintShape(
            c, all, [&](float x, float y) { return inEllipse(x, y, ex, ey, 1.0f, 1.0f); },
            [](float, float) { return rgb(30, 32, 38); });
    }

    // Wire handle resting down across the front, with a little wooden grip.
    const float hx = kBucketMid;
    const float hy = 8.5f;
    const float hrx = 25.5f;
    const float hry = 20.0f;
    auto handleDistance = [&](float x, float y, float ox, float oy) {
        const float dx = x - hx - ox;
        const float dy = y - hy - oy;
        if (dy < 0.0f)
            return 99.0f;
        const float g = std::sqrt(dx * dx / (hrx * hrx) + dy * dy / (hry * hry));
        const float gx = dx / (hrx * hrx * g);
        const float gy = dy / (hry * hry * g);
        return std::fabs(g - 1.0f) / std::sqrt(gx * gx + gy * gy);
    };
    // Its shadow on the body first.
    paintShape(
        c, all, [&](float x, float y) { return inBody(x, y) && handleDistance(x, y, 1.2f, 1.8f) < 1.2f; },
        [](float, float) { return rgb(30, 8, 6, 0.35f); });
    paintShape(
        c, all, [&](float x, float y) { return handleDistance(x, y, 0.0f, 0.0f) < 0.85f; },
        [&](float x, float y) {
            const float dy = y - hy;
            const float dx = x - hx;
            const float g = std::sqrt(dx * dx / (hrx * hrx) + dy * dy / (hry * hry));
            return metal(clamp01(0.5f + 0.6f * (g - 1.0f) * 20.0f), rgb(220, 224, 232));
        });
    const float gripY = hy + hry;
    paintShape(
        c, all,
        [&](float x, float y) {
            const float dx = std::max(std::fabs(x - hx) - 6.0f, 0.0f);
            return dx * dx + (y - gripY) * (y - gripY) <= 2.4f * 2.4f;
        },
        [&](float, float y) {
            static const std::vector<Stop> wood = {
                {0.0f, rgb(120, 82, 48)},
                {0.3f, rgb(214, 170, 112)},
                {0.6f, rgb(160, 112, 64)},
                {1.0f, rgb(84, 54, 30)},
            };
            return ramp(wood, (y - gripY + 2.4f) / 4.8f);
        });

    // Rolled steel rim along the top edge.
    paintShape(
        c, all,
        [](float x, float y) {
            const float r = 0.5f * kRimBottom;
            const float cy = r;
            const float dx = std::max(std::fabs(x - kBucketMid) - (31.5f - r), 0.0f);
            return dx * dx + (y - cy) * (y - cy) <= r * r;
        },
        [](float, float y) { return metal(y / kRimBottom, rgb(232, 236, 242)); });
    c.bleedEdges();
    return c;
}

// ---------------------------------------------------------------------------
// Drip sound
// ---------------------------------------------------------------------------

bool writeDrip(const std::string& path)
{
    constexpr unsigned kRate = 44100;
    constexpr float kLength = 0.30f;
    const std::size_t count = static_cast<std::size_t>(kLength * static_cast<float>(kRate));
    std::vector<float> wave(count);
    std::vector<float> envelope(count);

    // A drop hitting water rings a tiny air bubble whose pitch rises fast.
    const float f0 = 620.0f;
    const float f1 = 1650.0f;
    const float glide = 0.014f; // time constant of the upward glide, s
    double phase1 = 0.0;
    double phase2 = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        const float f = f1 - (f1 - f0) * std::exp(-t / glide);
        phase1 += 2.0 * 3.14159265358979 * f / kRate;
        phase2 += 2.0 * 3.14159265358979 * f * 2.63 / kRate;
        const float attack = t < 0.002f ? 0.5f - 0.5f * std::cos(kPi * t / 0.002f) : 1.0f;
        const float tail = kLength - t < 0.04f ? 0.5f - 0.5f * std::cos(kPi * (kLength - t) / 0.04f) : 1.0f;
        const float env = attack * tail * std::exp(-t / 0.05f);
        envelope[i] = env;
        wave[i] = env
                  * (static_cast<float>(std::sin(phase1))
                      + 0.18f * std::exp(-t / 0.018f) * static_cast<float>(std::sin(phase2)));
    }

    // Take out any DC along the envelope so both ends stay at silence.
    double waveSum = 0.0;
    double envSum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        waveSum += wave[i];
        envSum += envelope[i];
    }
    const float dc = static_cast<float>(waveSum / envSum);
    float peak = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        wave[i] -= dc * envelope[i];
        peak = std::max(peak, std::fabs(wave[i]));
    }

    const float gain = std::pow(10.0f, -3.4f / 20.0f) / peak; // about -3 dBFS once encoded
    std::vector<sf::Int16> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<sf::Int16>(std::lround(wave[i] * gain * 32767.0f));

    sf::SoundBuffer buffer;
    return buffer.loadFromSamples(samples.data(), samples.size(), 1, kRate) && buffer.saveToFile(path);
}

// ---------------------------------------------------------------------------
// The game's other sounds
// ---------------------------------------------------------------------------

constexpr unsigned kRate = 44100;

std::size_t samplesFor(float seconds)
{
    return static_cast<std::size_t>(seconds * static_cast<float>(kRate));
}

float timeAt(std::size_t i)
{
    return static_cast<float>(i) / static_cast<float>(kRate);
}

// A small xorshift generator: the same noise on every run and every machine.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}

    // Uniform in [-1, 1).
    float next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state & 0xffffffu) / 8388608.0f - 1.0f;
    }

    // Uniform in [0, 1).
    float unit() { return 0.5f * (next() + 1.0f); }

private:
    std::uint32_t m_state;
};

// One-pole low-pass: cheap, and smooth enough for noise that only needs colour.
class LowPass
{
public:
    explicit LowPass(float cutoff) : m_k(1.0f - std::exp(-2.0f * kPi * cutoff / static_cast<float>(kRate))) {}
    float operator()(float in) { return m_out += m_k * (in - m_out); }

private:
    float m_k;
    float m_out = 0.0f;
};

// A raised-cosine ramp over `length` seconds: 0 at t = 0, 1 from `length` on.
float fadeIn(float t, float length)
{
    return t >= length ? 1.0f : 0.5f - 0.5f * std::cos(kPi * t / length);
}

// A struck note from time `start`: a quick attack, then an exponential decay;
// `partials` are (ratio to the fundamental, level, decay time) triples.
struct Partial {
    float ratio, level, decay;
};

void addNote(std::vector<float>& wave, float start, float freq, float level, const std::vector<Partial>& partials,
    float vibrato = 0.0f)
{
    const std::size_t first = samplesFor(start);
    for (const Partial& p : partials) {
        double phase = 0.0;
        for (std::size_t i = first; i < wave.size(); ++i) {
            const float t = timeAt(i - first);
            // A slow, late vibrato makes a long note sing rather than beep.
            const float wobble = 1.0f + vibrato * smoothstep(0.2f, 0.6f, t) * std::sin(2.0f * kPi * 5.5f * t);
            phase += 2.0 * 3.14159265358979 * freq * p.ratio * wobble / kRate;
            const float env = fadeIn(t, 0.004f) * std::exp(-t / p.decay);
            if (env < 1e-5f && t > 0.01f)
                break;
            wave[i] += level * p.level * env * static_cast<float>(std::sin(phase));
        }
    }
}

// Both ends of a sound fade to silence so it never clicks when it starts or stops.
void closeEnds(std::vector<float>& wave, float tail)
{
    const float length = timeAt(wave.size());
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const float t = timeAt(i);
        wave[i] *= fadeIn(t, 0.002f) * fadeIn(length - t, tail);
    }
}

// Scales the wave so its highest sample sits `peakDb` below full scale and saves it.
bool saveSound(std::vector<float> wave, float peakDb, const std::string& path)
{
    float peak = 0.0f;
    for (const float v : wave)
        peak = std::max(peak, std::fabs(v));
    const float gain = peak > 0.0f ? std::pow(10.0f, peakDb / 20.0f) / peak : 0.0f;
    std::vector<sf::Int16> samples(wave.size());
    for (std::size_t i = 0; i < wave.size(); ++i)
        samples[i] = static_cast<sf::Int16>(std::lround(wave[i] * gain * 32767.0f));
    sf::SoundBuffer buffer;
    return buffer.loadFromSamples(samples.data(), samples.size(), 1, kRate) && buffer.saveToFile(path);
}

// A rounded, woody tone for the jingles; a bell with an inharmonic partial for the bright ones.
const std::vector<Partial> kMallet = {{1.0f, 1.0f, 0.42f}, {2.0f, 0.35f, 0.16f}, {3.0f, 0.12f, 0.07f}};
const std::vector<Partial> kBell = {{1.0f, 1.0f, 0.5f}, {2.76f, 0.3f, 0.09f}, {5.4f, 0.12f, 0.03f}};
const std::vector<Partial> kPlain = {{1.0f, 1.0f, 0.06f}, {2.0f, 0.15f, 0.03f}};

// A missed drop slapping onto the stone floor: a dull thud, a wet splat of
// filtered noise, and a little spray settling after it.
std::vector<float> synthMiss()
{
    std::vector<float> wave(samplesFor(0.38f));
    Noise noise(0x5eed01u);
    LowPass body(1800.0f);
    LowPass rumble(300.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const float t = timeAt(i);
        const float f = 85.0f + 70.0f * std::exp(-t / 0.02f);
        phase += 2.0 * 3.14159265358979 * f / kRate;
        const float thud = 0.9f * std::exp(-t / 0.035f) * static_cast<float>(std::sin(phase));
        const float n = noise.next();
        const float lowN = body(n);
        const float splat = 2.2f * (lowN - rumble(lowN)) * std::exp(-t / 0.03f);
        wave[i] = thud + splat;
    }
    // Spray: a few tiny droplets landing around it.
    const float landings[] = {0.045f, 0.07f, 0.11f, 0.16f, 0.2f};
    for (std::size_t k = 0; k < std::size(landings); ++k)
        addNote(wave, landings[k], 1900.0f + 420.0f * static_cast<float>(k % 3), 0.12f - 0.015f * static_cast<float>(k),
            {{1.0f, 1.0f, 0.008f}});
    closeEnds(wave, 0.08f);
    return wave;
}

// A life lost: one soft note sliding down an octave, a short sigh.
std::vector<float> synthLifeLost()
{
    std::vector<float> wave(samplesFor(0.62f));
    double phase = 0.0;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const float t = timeAt(i);
        const float f = 494.0f * std::pow(0.5f, smoothstep(0.05f, 0.45f, t));
        phase += 2.0 * 3.14159265358979 * f / kRate;
        const float env = fadeIn(t, 0.01f) * std::exp(-t / 0.3f);
        wave[i] = env * (static_cast<float>(std::sin(phase)) + 0.3f * static_cast<float>(std::sin(2.0 * phase)));
    }
    closeEnds(wave, 0.12f);
    return wave;
}

// GAME OVER: three notes falling to the tonic, the last held and singing.
std::vector<float> synthGameOver()
{
    std::vector<float> wave(samplesFor(1.9f));
    addNote(wave, 0.0f, 392.0f, 0.8f, kMallet);  // G4
    addNote(wave, 0.26f, 311.1f, 0.8f, kMallet); // E flat 4
    addNote(wave, 0.52f, 261.6f, 0.9f, {{1.0f, 1.0f, 0.9f}, {2.0f, 0.3f, 0.35f}, {3.0f, 0.1f, 0.15f}}, 0.006f);
    addNote(wave, 0.52f, 130.8f, 0.35f, {{1.0f, 1.0f, 0.8f}}); // C3 under it
    closeEnds(wave, 0.3f);
    return wave;
}

// NEW RECORD!: a bright arpeggio climbing to a ringing chord.
std::vector<float> synthNewRecord()
{
    std::vector<float> wave(samplesFor(1.5f));
    const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f}; // C5 E5 G5 C6
    for (std::size_t k = 0; k < std::size(notes); ++k)
        addNote(wave, 0.09f * static_cast<float>(k), notes[k], 0.55f, kBell);
    for (const float f : notes)
        addNote(wave, 0.4f, f, 0.3f, {{1.0f, 1.0f, 0.55f}, {2.0f, 0.2f, 0.2f}}, 0.004f);
    closeEnds(wave, 0.35f);
    return wave;
}

// Two short notes: falling for pause, rising for resume.
std::vector<float> synthTwoNotes(float first, float second)
{
    std::vector<float> wave(samplesFor(0.32f));
    addNote(wave, 0.0f, first, 0.7f, kPlain);
    addNote(wave, 0.09f, second, 0.7f, {{1.0f, 1.0f, 0.08f}, {2.0f, 0.15f, 0.03f}});
    closeEnds(wave, 0.06f);
    return wave;
}

// A menu move: one tiny tick, soft enough to run up and down the menu with.
std::vector<float> synthMenuMove()
{
    std::vector<float> wave(samplesFor(0.07f));
    addNote(wave, 0.0f, 1318.5f, 1.0f, {{1.0f, 1.0f, 0.012f}, {2.0f, 0.2f, 0.006f}});
    closeEnds(wave, 0.02f);
    return wave;
}

// A menu choice: a firm two-tone confirmation, a fifth apart.
std::vector<float> synthMenuChoice()
{
    std::vector<float> wave(samplesFor(0.22f));
    addNote(wave, 0.0f, 659.3f, 0.6f, kPlain);
    addNote(wave, 0.045f, 987.8f, 0.7f, {{1.0f, 1.0f, 0.05f}, {2.0f, 0.12f, 0.02f}});
    closeEnds(wave, 0.05f);
    return wave;
}

// A drop leaving its nozzle: a tiny wet "plip" whose pitch falls as the drop
// tears off, short and soft, so three lanes of it never crowd the catches.
std::vector<float> synthNozzle()
{
    std::vector<float> wave(samplesFor(0.09f));
    double phase = 0.0;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const float t = timeAt(i);
        const float f = 1100.0f + 1300.0f * std::exp(-t / 0.012f);
        phase += 2.0 * 3.14159265358979 * f / kRate;
        wave[i] = fadeIn(t, 0.002f) * std::exp(-t / 0.018f) * static_cast<float>(std::sin(phase));
    }
    closeEnds(wave, 0.02f);
    return wave;
}

// The bucket reaching another lane: a dull, hollow knock of tin.
std::vector<float> synthBucketMove()
{
    std::vector<float> wave(samplesFor(0.1f));
    addNote(wave, 0.0f, 290.0f, 1.0f, {{1.0f, 1.0f, 0.025f}, {2.71f, 0.4f, 0.012f}, {4.9f, 0.15f, 0.006f}});
    closeEnds(wave, 0.03f);
    return wave;
}

// Rain behind the window: coloured hiss, the patter of many small drops and a
// slow swell. It loops: the sound is made a crossfade longer than the loop and
// its tail is faded into its head, so the last sample runs on into the first
// just as it ran on into the tail.
std::vector<float> synthRain()
{
    constexpr float kLoop = 24.0f;
    constexpr float kFade = 2.0f;
    const std::size_t loop = samplesFor(kLoop);
    const std::size_t fade = samplesFor(kFade);
    std::vector<float> wave(loop + fade);
    Noise noise(0x7a1d5u);
    Noise patter(0x9e3779b9u);
    LowPass hissTop(4200.0f);
    LowPass hissBottom(500.0f);
    LowPass rumble(220.0f);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const float t = timeAt(i);
        const float n = noise.next();
        const float top = hissTop(n);
        const float hiss = top - hissBottom(top);
        const float swell = 1.0f + 0.18f * std::sin(2.0f * kPi * t / 8.0f) + 0.08f * std::sin(2.0f * kPi * t / 3.0f);
        wave[i] = swell * (0.55f * hiss + 0.9f * rumble(n));
    }
    // About 45 drops a second land somewhere nearby, each a tiny damped ping.
    for (float t = 0.0f; t < kLoop + kFade - 0.05f;) {
        const float level = 0.02f + 0.07f * patter.unit() * patter.unit();
        const float pitch = 2200.0f + 2600.0f * patter.unit();
        const float decay = 0.002f + 0.004f * patter.unit();
        addNote(wave, t, pitch, level, {{1.0f, 1.0f, decay}});
        t += 0.004f + 0.04f * patter.unit();
    }
    std::vector<float> looped(wave.begin(), wave.begin() + static_cast<std::ptrdiff_t>(loop));
    for (std::size_t i = 0; i < fade; ++i) {
        // Equal power: the two stretches of noise are unrelated, so their powers add.
        const float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(fade);
        looped[i] = std::sin(a) * wave[i] + std::cos(a) * wave[loop + i];
    }
    return looped;
}

// ---------------------------------------------------------------------------
// Windows icon
// ---------------------------------------------------------------------------

void putLe16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v & 0xffu));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xffu));
}

void putLe32(std::vector<unsigned char>& out, unsigned v)
{
    putLe16(out, v & 0xffffu);
    putLe16(out, v >> 16);
}

// The water drop on a transparent square of `size` pixels.
Canvas paintIcon(int size)
{
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const float scale = 0.94f * s / 20.0f;
    paintWaterDropAt(c, scale, std::round(0.5f * s - 8.0f * scale), std::round(0.5f * (s - 20.0f * scale)));
    c.bleedEdges();
    return c;
}

// An icon image as the .ico format stores small ones: a 32-bit bottom-up
// bitmap, its height doubled for the (unused, all clear) AND mask after it.
std::vector<unsigned char> iconBitmap(const Canvas& c)
{
    const unsigned size = static_cast<unsigned>(c.width());
    const unsigned maskRow = (size + 31) / 32 * 4;
    std::vector<unsigned char> out;
    putLe32(out, 40);
    putLe32(out, size);
    putLe32(out, size * 2);
    putLe16(out, 1);
    putLe16(out, 32);
    putLe32(out, 0); // no compression
    putLe32(out, size * size * 4 + maskRow * size);
    for (int i = 0; i < 4; ++i)
        putLe32(out, 0);
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(clamp01(v) * 255.0f)); };
    for (int y = c.height() - 1; y >= 0; --y) {
        for (int x = 0; x < c.width(); ++x) {
            const Rgba& p = c.at(x, y);
            out.push_back(byte(p.b));
            out.push_back(byte(p.g));
            out.push_back(byte(p.r));
            out.push_back(byte(p.a));
        }
    }
    out.insert(out.end(), static_cast<std::size_t>(maskRow * size), 0);
    return out;
}

// The 256-pixel image goes in as a PNG, as Windows expects it at that size.
bool iconPng(const Canvas& c, const std::string& scratch, std::vector<unsigned char>& out)
{
    if (!c.save(scratch))
        return false;
    std::ifstream in(scratch, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    in.close();
    std::remove(scratch.c_str());
    return !out.empty();
}

bool writeIcon(const std::string& path)
{
    const int sizes[] = {16, 24, 32, 48, 64, 256};
    std::vector<std::vector<unsigned char>> images;
    for (const int size : sizes) {
        const Canvas c = paintIcon(size);
        if (size < 256) {
            images.push_back(iconBitmap(c));
        } else {
            images.emplace_back();
            if (!iconPng(c, path + ".256.png", images.back()))
                return false;
        }
    }
    std::vector<unsigned char> out;
    putLe16(out, 0);
    putLe16(out, 1); // an icon, not a cursor
    putLe16(out, static_cast<unsigned>(images.size()));
    unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const unsigned side = sizes[i] >= 256 ? 0u : static_cast<unsigned>(sizes[i]); // 0 stands for 256
        out.push_back(static_cast<unsigned char>(side));
        out.push_back(static_cast<unsigned char>(side));
        out.push_back(0); // no palette
        out.push_back(0);
        putLe16(out, 1);  // colour planes
        putLe16(out, 32); // bits per pixel
        putLe32(out, static_cast<unsigned>(images[i].size()));
        putLe32(out, offset);
        offset += static_cast<unsigned>(images[i].size());
    }
    for (const auto& image : images)
        out.insert(out.end(), image.begin(), image.end());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file.flush());
}

} // namespace

// ---------------------------------------------------------------------------
// The installer's picture
// ---------------------------------------------------------------------------

// `source` drawn over `c` at `scale`, its top-left corner at (ox, oy), each
// pixel of `c` taking the source pixel under its centre.
void drawScaled(Canvas& c, const Canvas& source, float scale, float ox, float oy)
{
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const int sx = static_cast<int>(std::floor((static_cast<float>(x) + 0.5f - ox) / scale));
            const int sy = static_cast<int>(std::floor((static_cast<float>(y) + 0.5f - oy) / scale));
            if (sx >= 0 && sy >= 0 && sx < source.width() && sy < source.height())
                c.blend(x, y, source.at(sx, sy));
        }
    }
}

// The welcome and finish pages' 164 x 314 picture: the game's wall and
// floor, the pipe's middle nozzle, drops on their way down and the bucket
// under them, all painted here as the game's own images are.
Canvas paintInstallerPicture()
{
    Canvas c(164, 314);
    const float scale = 0.75f;
    // The middle of the playfield, the nozzle over the picture's middle.
    // The pipe stands at the field's left edge, so its nozzles are the
    // field's too.
    const float ox = 82.0f - kNozzles[1] * scale;
    drawScaled(c, paintBackground(), scale, ox, 314.0f - 600.0f * scale);
    drawScaled(c, paintPipe(), scale, ox, 4.0f);
    const float dropScale = 1.6f;
    const float dropX = 82.0f - 8.0f * dropScale;
    for (const float y : {34.0f, 110.0f, 196.0f})
        paintWaterDropAt(c, dropScale, dropX, y);
    drawScaled(c, paintBucket(), 1.0f, 82.0f - static_cast<float>(kBucket) / 2.0f,
        314.0f - 48.0f * scale - static_cast<float>(kBucket) + 6.0f);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            c.at(x, y).a = 1.0f;
    return c;
}

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : "data";
    const std::string iconDir = argc > 2 ? argv[2] : "";
    bool ok = true;
    auto written = [&](bool done, const std::string& path) {
        if (!done) {
            std::cerr << "could not write " << path << "\n";
            ok = false;
        }
    };
    // Each file goes by the name the game loads it by (files/Media.hpp).
    auto inDir = [&](const char* mediaPath) {
        const std::string path = mediaPath;
        return dir + "/" + path.substr(path.find_last_of('/') + 1);
    };
    auto save = [&](const Canvas& canvas, const char* mediaPath) {
        written(canvas.save(inDir(mediaPath)), inDir(mediaPath));
    };

    const Canvas drop = paintWaterDrop();
    save(drop, Media::images.drop);
    save(dimmed(drop), Media::images.dimDrop);
    save(paintDungDrop(), Media::images.dung);
    save(paintPipe(), Media::images.pipe);
    save(paintBackground(), Media::images.board);
    save(paintPanel(), Media::images.panel);
    save(paintBucket(), Media::images.bucket);
    written(writeDrip(inDir(Media::sounds.drip)), inDir(Media::sounds.drip));
    // Each OGG stream takes its serial number from the C library's generator,
    // so the files are written in this fixed order, the drip first.
    const std::pair<const char*, std::vector<float>> sounds[] = {
        {Media::sounds.miss, synthMiss()},
        {Media::sounds.lifeLost, synthLifeLost()},
        {Media::sounds.gameOver, synthGameOver()},
        {Media::sounds.newRecord, synthNewRecord()},
        {Media::sounds.pause, synthTwoNotes(784.0f, 523.3f)},
        {Media::sounds.resume, synthTwoNotes(523.3f, 784.0f)},
        {Media::sounds.menuMove, synthMenuMove()},
        {Media::sounds.menuChoice, synthMenuChoice()},
        {Media::sounds.rain, synthRain()},
        {Media::sounds.nozzle, synthNozzle()},
        {Media::sounds.bucketMove, synthBucketMove()},
    };
    for (const auto& [name, wave] : sounds) {
        // The rain stays far under everything else; the menu tick is soft.
        const std::string file = name;
        const float peakDb = file == Media::sounds.rain                                         ? -20.0f
                             : file == Media::sounds.menuMove                                   ? -12.0f
                             : file == Media::sounds.nozzle || file == Media::sounds.bucketMove ? -10.0f
                                                                                                : -6.0f;
        written(saveSound(wave, peakDb, inDir(name)), inDir(name));
    }
    if (!iconDir.empty()) {
        written(writeIcon(iconDir + "/drizzlet.ico"), iconDir + "/drizzlet.ico");
        written(paintInstallerPicture().save(iconDir + "/installer.bmp"), iconDir + "/installer.bmp");
    }
    return ok ? 0 : 1;
}
