// A menu that ends through std::terminate has no console to explain itself on,
// so the library's explaining handler, and the name demangler it brings, stay
// out of the program: the handler the library installs is this one.
#include <cstdlib>

namespace __gnu_cxx {

[[noreturn]] void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
