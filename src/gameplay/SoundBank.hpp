#pragma once

#include "files/Media.hpp"
#include "gameplay/Feedback.hpp"

#include <SFML/Audio.hpp>

#include <array>

// Every sound of the game but the pipe's drip, loaded once when the bank is
// made so that no frame ever waits on a file, and the rain that loops under
// the menu and the games. The bank keeps the one mute switch, the master
// volume and the switch that places a drop's sounds in stereo by where they
// happen, which the pipe's drip obeys too. A sound whose file is missing is
// logged and stays silent.
class SoundBank
{
public:
    // A game's own bank leaves the rain out: the rain belongs to the program,
    // which keeps it going from the menu into the games and back. The
    // program's bank loads it later, once the first picture is on screen:
    // decoding 24 s of rain would hold the window up at start.
    enum class Ambience { Loaded, Left, Later };

    explicit SoundBank(Ambience ambience = Ambience::Loaded);
    virtual ~SoundBank();
    // The sounds point at the bank's own buffers: a bank stays where it was made.
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // Plays the event's sound on a free voice of its kind; when all of them
    // are busy the one furthest along starts again.
    void play(Feedback::Event event);
    void play(Feedback::Sound sound);
    // The same, heard from `pan`: -1 far left, 0 the middle, 1 far right
    // (the middle while placement is off).
    void play(Feedback::Sound sound, float pan);

    // Loads the rain of a bank made with Ambience::Later (logged when it is
    // missing), and starts it if it was asked for meanwhile. Once only.
    void loadAmbience();
    void startAmbience();
    void stopAmbience();
    bool ambiencePlaying() const;

    // The player's switch for every sound (M), kept for the whole session:
    // muted, nothing new sounds, what sounds stops and the rain goes quiet.
    void setMuted(bool muted);
    bool muted() const { return m_muted; }
    // The master volume, 0 to 100, of every sound there is, the drip
    // included; the rain's own volume is a share of it.
    void setVolume(int master);
    void setAmbienceVolume(int ambience);
    int volume() const { return m_master; }
    int ambienceVolume() const { return m_ambience; }

    // Placement (the setting `panning`): on, the sounds of drops and the
    // bucket come from their side of the board; off, every sound comes from
    // the middle, for a player who hears on one side only.
    void setPanning(bool on);
    bool panning() const { return m_panning; }
    // Where the board's x (0 at its left edge) is heard: its left lane well
    // to the left, the middle lane in the middle, the right lane well right.
    static float panOf(float boardX);
    // Puts a mono sound at `pan`, or in the middle with placement off;
    // where it was put.
    float place(sf::Sound& sound, float pan) const;
    // Where a voice of the sound last played from (tests).
    float lastPan(Feedback::Sound sound) const;

    // True when the sound's file loaded; a sound that did not is never played.
    bool loaded(Feedback::Sound sound) const;
    // The step a volume change is heard by: the drip, loaded when it is
    // first wanted (logged then when it is missing).
    void loadSample();
    void playSample();
    bool samplePlaying() const;

    // How many voices of the sound are playing now.
    int playing(Feedback::Sound sound) const;
    // How many times the sound was started since the bank was made; a play
    // asked for while muted or without the file starts nothing.
    int started(Feedback::Sound sound) const;

    // Voices per kind: enough for the misses of one busy frame.
    static constexpr int voicesPerSound = 4;
    static constexpr int defaultAmbienceVolume = 60;
    static constexpr const char* ambienceFile = Media::sounds.rain;

private:
    struct Kind {
        sf::SoundBuffer buffer;
        std::array<sf::Sound, voicesPerSound> voices;
        bool loaded = false;
        int started = 0;
        float lastPan = 0.f;
    };
    static constexpr int kindCount = 10;
    static int indexOf(Feedback::Sound sound);
    void applyVolumes();

    std::array<Kind, kindCount> m_kinds;
    sf::SoundBuffer m_sampleBuffer;
    sf::Sound m_sample;
    bool m_sampleLoaded = false;
    bool m_sampleTried = false;
    sf::SoundBuffer m_rainBuffer;
    sf::Sound m_rain;
    bool m_rainLoaded = false;
    bool m_rainLater = false;
    bool m_rainWanted = false;
    bool m_muted = false;
    bool m_panning = true;
    int m_master = 100;
    int m_ambience = defaultAmbienceVolume;
};
