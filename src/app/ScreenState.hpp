#pragma once

// Which screen the program shows: what Game shows now, and what a Page
// answers to an event. Watch: the history page asks to watch a mode's record
// game, and shows again afterwards. Name: a game just left made the table of
// best games and is to be named.
enum class ScreenState { Menu, Play, Statistics, Credits, Exit, Options, Watch, Name };
