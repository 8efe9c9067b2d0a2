// Quillday: one reading a day from each enabled package in the current directory.
#include "shell/startup.h"

int main() { return QuilldayMain(); }
