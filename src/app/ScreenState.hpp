#pragma once

// Which screen the program shows: what Game shows now, and what a Page
// answers to an event. Watch: the history page asks to watch a mode's record
// game, and shows again afterwards; Race: it asks to race that game. Name: a
// game just left made the table of best games and is to be named. Today: the
// menu asks for a game of today's rain.
enum class ScreenState { Menu, Play, Statistics, Credits, Exit, Options, Watch, Name, Race, Today };
