#include "gameplay/SoundBank.hpp"
#include "gameplay/SoundDevice.hpp"

#include "files/Error_log.hpp"
#include "gameplay/Playfield.hpp"

#include <SFML/Audio/Listener.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The bank's sounds in the order of its kinds; the drip is the pipe's.
constexpr Feedback::Sound kBankSounds[] = {Feedback::Sound::Miss, Feedback::Sound::LifeLost, Feedback::Sound::GameOver,
    Feedback::Sound::NewRecord, Feedback::Sound::Pause, Feedback::Sound::Resume, Feedback::Sound::MenuMove,
    Feedback::Sound::MenuChoice, Feedback::Sound::Nozzle, Feedback::Sound::BucketMove};

// How far to the side the outer lanes are heard: clearly there, but never in
// one ear alone.
constexpr float sideLanePan = 0.8f;

float percent(int value)
{
    return static_cast<float>(std::clamp(value, 0, 100));
}

} // namespace

SoundBank::SoundBank(Ambience ambience)
{
    // The listener at the origin looking ahead, up being up: a mono sound
    // placed to its right is heard in the right channel.
    sf::Listener::setPosition(0.f, 0.f, 0.f);
    sf::Listener::setDirection(0.f, 0.f, -1.f);
    sf::Listener::setUpVector(0.f, 1.f, 0.f);
    for (std::size_t i = 0; i < m_kinds.size(); ++i) {
        Kind& kind = m_kinds[i];
        kind.loaded = SoundDevice::loadOrLog(kind.buffer, Feedback::fileOf(kBankSounds[i]));
        for (sf::Sound& voice : kind.voices) {
            voice.setBuffer(kind.buffer);
            place(voice, 0.f);
        }
    }
    m_rainLater = ambience == Ambience::Later;
    m_rainLoaded = ambience == Ambience::Loaded && SoundDevice::loadOrLog(m_rainBuffer, ambienceFile);
    m_rain.setBuffer(m_rainBuffer);
    m_rain.setLoop(true);
    applyVolumes();
}

void SoundBank::loadAmbience()
{
    if (!m_rainLater)
        return;
    m_rainLater = false;
    m_rainLoaded = SoundDevice::loadOrLog(m_rainBuffer, ambienceFile);
    // The sound holds on to the buffer's old, empty samples until it is given it anew.
    m_rain.setBuffer(m_rainBuffer);
    if (m_rainWanted)
        startAmbience();
}

SoundBank::~SoundBank()
{
    // Voices go before their buffers.
    m_sample.stop();
    m_rain.stop();
    for (Kind& kind : m_kinds)
        for (sf::Sound& voice : kind.voices)
            voice.stop();
}

int SoundBank::indexOf(Feedback::Sound sound)
{
    const auto* found = std::find(std::begin(kBankSounds), std::end(kBankSounds), sound);
    // A sound outside the list, such as the drip, gives -1, which callers must test before using
    // it as an index.
    return found == std::end(kBankSounds) ? -1 : static_cast<int>(found - std::begin(kBankSounds));
}

void SoundBank::play(Feedback::Event event)
{
    play(Feedback::cueFor(event).sound);
}

void SoundBank::play(Feedback::Sound sound)
{
    play(sound, 0.f);
}

void SoundBank::play(Feedback::Sound sound, float pan)
{
    const int index = indexOf(sound);
    if (m_muted || index < 0 || !m_kinds[static_cast<std::size_t>(index)].loaded)
        return;
    auto& voices = m_kinds[static_cast<std::size_t>(index)].voices;
    auto free = std::find_if(
        voices.begin(), voices.end(), [](const sf::Sound& voice) { return voice.getStatus() != sf::Sound::Playing; });
    if (free == voices.end())
        free = std::max_element(voices.begin(), voices.end(),
            [](const sf::Sound& a, const sf::Sound& b) { return a.getPlayingOffset() < b.getPlayingOffset(); });
    m_kinds[static_cast<std::size_t>(index)].lastPan = place(*free, pan);
    free->play();
    ++m_kinds[static_cast<std::size_t>(index)].started;
}

void SoundBank::startAmbience()
{
    // The wish is noted even when nothing can play yet; loadAmbience() and setMuted() look at it
    // later.
    m_rainWanted = true;
    // Calling play() on a sound that is already playing would take it back to its beginning, hence
    // the status test.
    if (m_rainLoaded && !m_muted && m_rain.getStatus() != sf::Sound::Playing)
        m_rain.play();
}

void SoundBank::stopAmbience()
{
    // Dropping the wish also keeps a later unmute from bringing the rain back.
    m_rainWanted = false;
    m_rain.stop();
}

bool SoundBank::ambiencePlaying() const
{
    return m_rain.getStatus() == sf::Sound::Playing;
}

void SoundBank::setMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    if (m_muted) {
        // The rain only pauses, so unmuting carries on where it was.
        m_rain.pause();
        m_sample.stop();
        for (Kind& kind : m_kinds)
            for (sf::Sound& voice : kind.voices)
                voice.stop();
    } else if (m_rainWanted && m_rainLoaded) {
        m_rain.play();
    }
}

void SoundBank::setVolume(int master)
{
    m_master = std::clamp(master, 0, 100);
    // The listener's volume reaches every sound, the pipe's drip too.
    sf::Listener::setGlobalVolume(percent(m_master));
}

void SoundBank::loadSample()
{
    if (m_sampleTried)
        return;
    m_sampleTried = true;
    m_sampleLoaded = SoundDevice::loadOrLog(m_sampleBuffer, Feedback::fileOf(Feedback::Sound::Drip));
    m_sample.setBuffer(m_sampleBuffer);
}

void SoundBank::playSample()
{
    if (m_sampleLoaded && !m_muted)
        m_sample.play();
}

bool SoundBank::samplePlaying() const
{
    return m_sample.getStatus() == sf::Sound::Playing;
}

void SoundBank::setAmbienceVolume(int ambience)
{
    m_ambience = std::clamp(ambience, 0, 100);
    applyVolumes();
}

void SoundBank::applyVolumes()
{
    m_rain.setVolume(percent(m_ambience));
}

bool SoundBank::loaded(Feedback::Sound sound) const
{
    const int index = indexOf(sound);
    return index >= 0 && m_kinds[static_cast<std::size_t>(index)].loaded;
}

int SoundBank::started(Feedback::Sound sound) const
{
    const int index = indexOf(sound);
    return index < 0 ? 0 : m_kinds[static_cast<std::size_t>(index)].started;
}

int SoundBank::playing(Feedback::Sound sound) const
{
    const int index = indexOf(sound);
    if (index < 0)
        return 0;
    const auto& voices = m_kinds[static_cast<std::size_t>(index)].voices;
    return static_cast<int>(std::count_if(
        voices.begin(), voices.end(), [](const sf::Sound& voice) { return voice.getStatus() == sf::Sound::Playing; }));
}

void SoundBank::setPanning(bool on)
{
    m_panning = on;
}

float SoundBank::panOf(float boardX)
{
    // The drops' middles: the middle lane's is the board's middle, the outer
    // lanes' are a lane's width to either side.
    const float half = Playfield::dropImageHalfWidth;
    const float middle = Playfield::dripPointX[1] + half;
    const float lane = (Playfield::dripPointX[2] - Playfield::dripPointX[0]) / 2.f;
    return std::clamp((boardX - middle) / lane * sideLanePan, -1.f, 1.f);
}

float SoundBank::place(sf::Sound& sound, float pan) const
{
    // On a circle about the listener, a unit away: every place is heard
    // equally loud, only from another side.
    const float side = m_panning ? std::clamp(pan, -1.f, 1.f) : 0.f;
    sound.setRelativeToListener(true);
    sound.setPosition(side, 0.f, -std::sqrt(1.f - side * side));
    return side;
}

float SoundBank::lastPan(Feedback::Sound sound) const
{
    const int index = indexOf(sound);
    return index < 0 ? 0.f : m_kinds[static_cast<std::size_t>(index)].lastPan;
}
