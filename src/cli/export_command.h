// `lexoria-cli export DB ZIP TABLE...`: writes the named tables of a corpus database as a zip of CSV files.
#pragma once

#include <QStringList>

// args are the words after "export". Returns the process exit code (0 done, 1 failure, 2 usage).
int run_export_command(const QStringList &args);
