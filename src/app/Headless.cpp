#include "app/Headless.hpp"

#include "gameplay/SoundDevice.hpp"

namespace {

bool headless = false;

} // namespace

void Headless::begin()
{
    headless = true;
    // No sound is made, and what SFML would say of it is not printed.
    SoundDevice::stayClosed();
}

bool Headless::on()
{
    return headless;
}

#if defined(__linux__)

#include <SFML/Audio/AlResource.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/GlResource.hpp>

#include <dlfcn.h>

#include <cstring>

namespace {

// SFML's own function of that (mangled) name, which ours stands in front of.
template <class Function>
Function sfml(const char* name)
{
    void* const found = dlsym(RTLD_NEXT, name);
    Function function = nullptr;
    static_assert(sizeof function == sizeof found);
    std::memcpy(&function, &found, sizeof function);
    return function;
}

// A resource's start or end in SFML, done only while the program shows.
class UnlessHeadless
{
public:
    // Made before any other code runs: no resource of a static object comes first.
    constexpr explicit UnlessHeadless(const char* name) : name(name) {}
    void operator()(void* resource)
    {
        if (headless)
            return;
        if (!sfmls)
            sfmls = sfml<void (*)(void*)>(name);
        sfmls(resource);
    }

private:
    const char* name;
    void (*sfmls)(void*) = nullptr;
};

UnlessHeadless glStart("_ZN2sf10GlResourceC2Ev");
UnlessHeadless glEnd("_ZN2sf10GlResourceD2Ev");
UnlessHeadless alStart("_ZN2sf10AlResourceC2Ev");
UnlessHeadless alEnd("_ZN2sf10AlResourceD2Ev");

} // namespace

// Every texture, and the glyph pages of every font, is a GL resource: SFML
// opens the display and a shared GL context for the first one made.
sf::GlResource::GlResource()
{
    glStart(this);
}

sf::GlResource::~GlResource()
{
    glEnd(this);
}

// Every sound and sound buffer opens the sound device.
sf::AlResource::AlResource()
{
    alStart(this);
}

sf::AlResource::~AlResource()
{
    alEnd(this);
}

// Made headless, a texture has the size it would have and no pixels: no GL
// name, so nothing later asks GL for it (updates, copies and the end check
// for one first).
bool sf::Texture::create(unsigned int width, unsigned int height)
{
    static const auto make = sfml<bool (*)(Texture*, unsigned int, unsigned int)>("_ZN2sf7Texture6createEjj");
    if (!headless)
        return make(this, width, height);
    if (width == 0 || height == 0)
        return false;
    m_size = {width, height};
    m_actualSize = m_size;
    m_pixelsFlipped = false;
    return true;
}

// The part of the image SFML would take: the whole of it for an empty area or
// one that covers it, else the area kept within the image.
bool sf::Texture::loadFromImage(const Image& image, const IntRect& area)
{
    static const auto load = sfml<bool (*)(Texture*, const Image&, const IntRect&)>(
        "_ZN2sf7Texture13loadFromImageERKNS_5ImageERKNS_4RectIiEE");
    if (!headless)
        return load(this, image, area);
    const int width = static_cast<int>(image.getSize().x);
    const int height = static_cast<int>(image.getSize().y);
    if (area.width == 0 || area.height == 0
        || (area.left <= 0 && area.top <= 0 && area.width >= width && area.height >= height))
        return create(image.getSize().x, image.getSize().y);
    IntRect kept = area;
    kept.left = kept.left < 0 ? 0 : kept.left;
    kept.top = kept.top < 0 ? 0 : kept.top;
    kept.width = kept.left + kept.width > width ? width - kept.left : kept.width;
    kept.height = kept.top + kept.height > height ? height - kept.top : kept.height;
    return kept.width > 0 && kept.height > 0
           && create(static_cast<unsigned int>(kept.width), static_cast<unsigned int>(kept.height));
}

// A font's glyph page grows up to this; SFML asks GL.
unsigned int sf::Texture::getMaximumSize()
{
    static const auto largest = sfml<unsigned int (*)()>("_ZN2sf7Texture14getMaximumSizeEv");
    return headless ? 8192u : largest();
}

#endif
