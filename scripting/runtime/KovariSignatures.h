// Adjusts the binding runtime's signature support (its Python package shibokensupport) for this
// module's texts, once at import on the interpreter's main thread:
//  - string defaults written QString("text") evaluate to the text, instead of a RuntimeWarning the
//    first time a class's signatures are read (its parser knows only QString());
//  - a call with values that no signature takes is a TypeError listing the signatures, also where
//    the runtime would name the one signature whose Python types fit (an int for a float that the
//    module refuses) as a ValueError;
//  - a function with several forms answers inspect.signature with one signature every form fits,
//    the forms readable from it (`overloads`), where inspect raised TypeError on the runtime's list.
// Without the package (an embedding that strips it) nothing is changed.
#pragma once

namespace KovariSignatures {

void install();

} // namespace KovariSignatures
