#pragma once

// The language of the notes, which the words the program puts in the note's
// place (the caption of an exact chart, a solve's progress) follow.
enum class NoteLanguage { English, Russian };
