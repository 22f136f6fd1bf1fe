/*
 * Turns texts, sprites, rectangles and loose quads into upright coloured quads in scene
 * coordinates, grouped in runs that share a texture. The add methods work out the corners and hand
 * them to addQuad, straight or through addRect; draw later makes triangles of each run and one
 * draw call of them. Adding order is painting order. Textures are held by address only, so they
 * have to outlive the batch's use of them.
 */
#include "app/QuadBatch.hpp"

#include <algorithm>

QuadBatch::~QuadBatch() = default;

bool QuadBatch::Quad::operator==(const Quad& other) const
{
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom && u1 == other.u1
           && v1 == other.v1 && u2 == other.u2 && v2 == other.v2 && colour == other.colour;
}

bool QuadBatch::operator==(const QuadBatch& other) const
{
    return runs == other.runs;
}

void QuadBatch::clear()
{
    runs.clear();
}

void QuadBatch::addQuad(const sf::Texture* texture, const Quad& quad)
{
    // Only the last run can grow: a quad put into an earlier one would be painted beneath what
    // came between. Textures A, A, B, A therefore give three runs, not two.
    if (runs.empty() || runs.back().texture != texture)
        runs.push_back({texture, {}});
    runs.back().quads.push_back(quad);
}

void QuadBatch::addRect(
    const sf::Transform& transform, float left, float top, float right, float bottom, sf::Color colour)
{
    // Two opposite corners are enough as long as the transform only moves and scales; a rotation
    // would need all four.
    const sf::Vector2f from = transform.transformPoint(left, top);
    const sf::Vector2f to = transform.transformPoint(right, bottom);
    addQuad(nullptr, {from.x, from.y, to.x, to.y, 0.f, 0.f, 0.f, 0.f, colour});
}

void QuadBatch::add(const sf::Text& text)
{
    // The glyphs laid out as sf::Text lays them out (upright, no lines through them).
    const sf::Font* font = text.getFont();
    const sf::String& string = text.getString();
    if (!font || string.isEmpty())
        return;
    const unsigned size = text.getCharacterSize();
    const bool bold = (text.getStyle() & sf::Text::Bold) != 0;
    float whitespaceWidth = font->getGlyph(L' ', size, bold).advance;
    // A letter spacing factor of 1 adds nothing; with a blank 6 wide, a factor of 2 adds 6 / 3 x 1
    // = 2.
    const float letterSpacing = (whitespaceWidth / 3.f) * (text.getLetterSpacing() - 1.f);
    whitespaceWidth += letterSpacing;
    const float lineSpacing = font->getLineSpacing(size) * text.getLineSpacing();
    const sf::Transform& transform = text.getTransform();
    const sf::Color colour = text.getFillColor();
    float x = 0.f;
    // y is the baseline, one character size below the text's top; glyph bounds are relative to it.
    float y = static_cast<float>(size);
    sf::Uint32 previous = 0;
    for (std::size_t i = 0; i < string.getSize(); ++i) {
        const sf::Uint32 current = string[i];
        // Skipped before previous is set, so kerning pairs the characters on either side of it.
        if (current == L'\r')
            continue;
        x += font->getKerning(previous, current, size);
        previous = current;
        if (current == L' ' || current == L'\n' || current == L'\t') {
            if (current == L' ')
                x += whitespaceWidth;
            else if (current == L'\t')
                x += whitespaceWidth * 4;
            else {
                y += lineSpacing;
                x = 0.f;
            }
            continue;
        }
        const sf::Glyph& glyph = font->getGlyph(current, size, bold);
        // Quad and texture rectangle grow by the same pixel on each side, so the glyph keeps its
        // size and its smoothed edge isn't cut off.
        const float padding = 1.f;
        const float left = glyph.bounds.left - padding;
        const float top = glyph.bounds.top - padding;
        const float right = glyph.bounds.left + glyph.bounds.width + padding;
        const float bottom = glyph.bounds.top + glyph.bounds.height + padding;
        const sf::Vector2f from = transform.transformPoint(x + left, y + top);
        const sf::Vector2f to = transform.transformPoint(x + right, y + bottom);
        const sf::IntRect& rect = glyph.textureRect;
        // A font keeps one texture per character size, so texts of two sizes fall into separate
        // runs.
        addQuad(&font->getTexture(size),
            {from.x, from.y, to.x, to.y, static_cast<float>(rect.left) - padding,
                static_cast<float>(rect.top) - padding, static_cast<float>(rect.left + rect.width) + padding,
                static_cast<float>(rect.top + rect.height) + padding, colour});
        x += glyph.advance + letterSpacing;
    }
}

void QuadBatch::add(const sf::Sprite& sprite)
{
    if (!sprite.getTexture())
        return;
    // The bounds stay positive when the texture rectangle is mirrored: left 10 with width -10
    // reads the texture from 10 to 0 across a quad 10 wide.
    const sf::FloatRect bounds = sprite.getLocalBounds();
    const sf::IntRect rect = sprite.getTextureRect();
    const sf::Transform& transform = sprite.getTransform();
    const sf::Vector2f from = transform.transformPoint(0.f, 0.f);
    const sf::Vector2f to = transform.transformPoint(bounds.width, bounds.height);
    addQuad(sprite.getTexture(),
        {from.x, from.y, to.x, to.y, static_cast<float>(rect.left), static_cast<float>(rect.top),
            static_cast<float>(rect.left + rect.width), static_cast<float>(rect.top + rect.height), sprite.getColor()});
}

void QuadBatch::add(const sf::RectangleShape& shape)
{
    const sf::Transform& transform = shape.getTransform();
    const sf::Vector2f size = shape.getSize();
    addRect(transform, 0.f, 0.f, size.x, size.y, shape.getFillColor());
    const float t = shape.getOutlineThickness();
    if (t <= 0.f)
        return;
    // The ring round it in four bands: above and below the whole width, then the sides.
    const sf::Color colour = shape.getOutlineColor();
    // For a 10 x 20 rectangle and thickness 2 the top band runs from (-2, -2) to (12, 0), the left
    // one from (-2, 0) to (0, 20). The bands don't overlap, so a translucent outline isn't blended
    // twice at the corners.
    addRect(transform, -t, -t, size.x + t, 0.f, colour);
    addRect(transform, -t, size.y, size.x + t, size.y + t, colour);
    addRect(transform, -t, 0.f, 0.f, size.y, colour);
    addRect(transform, size.x, 0.f, size.x + t, size.y, colour);
}

void QuadBatch::add(const sf::VertexArray& quads)
{
    // An empty array gives nothing and leftover vertices are passed over: 10 vertices make two
    // quads, the last two are ignored.
    for (std::size_t i = 0; i + 3 < quads.getVertexCount(); i += 4) {
        // The corners may come in any order, so the quad is their bounding box, in the first
        // vertex's colour.
        float left = quads[i].position.x, right = left, top = quads[i].position.y, bottom = top;
        for (std::size_t k = i + 1; k < i + 4; ++k) {
            left = std::min(left, quads[k].position.x);
            right = std::max(right, quads[k].position.x);
            top = std::min(top, quads[k].position.y);
            bottom = std::max(bottom, quads[k].position.y);
        }
        addQuad(nullptr, {left, top, right, bottom, 0.f, 0.f, 0.f, 0.f, quads[i].color});
    }
}

void QuadBatch::append(sf::VertexArray& vertices, const Quad& quad)
{
    // The two triangles sf::Text makes of a glyph, the same two as a sprite's.
    const sf::Vertex topLeft({quad.left, quad.top}, quad.colour, {quad.u1, quad.v1});
    const sf::Vertex topRight({quad.right, quad.top}, quad.colour, {quad.u2, quad.v1});
    const sf::Vertex bottomLeft({quad.left, quad.bottom}, quad.colour, {quad.u1, quad.v2});
    const sf::Vertex bottomRight({quad.right, quad.bottom}, quad.colour, {quad.u2, quad.v2});
    for (const sf::Vertex* vertex : {&topLeft, &topRight, &bottomLeft, &bottomLeft, &topRight, &bottomRight})
        vertices.append(*vertex);
}

void QuadBatch::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    for (const Run& run : runs) {
        vertices.clear();
        for (const Quad& quad : run.quads)
            append(vertices, quad);
        target.draw(vertices, sf::RenderStates(run.texture));
    }
}
