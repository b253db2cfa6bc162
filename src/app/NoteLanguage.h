#pragma once
// The language of the notes, which the words the program puts in the note's
// place (the caption of an exact chart, a solve's progress) follow, as the
// pictures' words do: one choice, read from the notes file at start.

#include "core/PictureLanguage.h"

using NoteLanguage = rb::PictureLanguage;
