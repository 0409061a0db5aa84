// The word filter list: a UTF-8 text file of words, one per line, read into the filter word set.
#pragma once

#include "result.h"
#include "text/encodings.h"

#include <QStringList>

// The words of a filter list in file order: every line except those that begin with "#" or are blank, with carriage
// returns and line feeds removed at both ends. The file is read as UTF-8 (a byte-order mark is skipped); in strict
// mode an undecodable byte fails the read with the decoder's text, otherwise such bytes are dropped. A missing or
// unreadable file fails with the reader's text. Stateless; any thread.
Result<QStringList> read_filter_words(const QString &path, DecodeErrors mode);
