#include "testfile/test_file_codec.hpp"
