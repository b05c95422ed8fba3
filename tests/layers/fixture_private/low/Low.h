// a header of the lower library
#pragma once
inline int Low() { return 1; }
