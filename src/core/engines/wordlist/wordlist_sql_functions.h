// The COUNT_FEATURES SQL function of the word list engine.
#pragma once

#include "result.h"

class Database;

// Registers COUNT_FEATURES(text) on the connection: splits its argument at "<DELIM>", counts each
// distinct piece and returns the feature summary ("NN(12); VB(3)"); NULL gives NULL.
Status register_count_features(Database &db);
