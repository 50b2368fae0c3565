#include "log_writer.h"

// Placeholder: the writer is being built.
