// The URL resolver delegate interface; its destructor anchors the class in the library.
#include "Nimbrel/ParamRef/URLResolverDelegate.h"

namespace orv::Nimbrel::ParamRef {

URLResolverDelegate::~URLResolverDelegate() = default;

} // namespace orv::Nimbrel::ParamRef
