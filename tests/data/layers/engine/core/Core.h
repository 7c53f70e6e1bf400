/*
 * Lowest layer of the include sample: returns 1 and includes nothing.
 */
#pragma once

inline int Core() { return 1; }
