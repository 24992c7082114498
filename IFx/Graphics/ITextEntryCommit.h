#pragma once

class IFxParameter;

// The rule that turns the text typed into a value text entry into the parameter's new normalised
// value; every platform's text entry (the Windows edit box, the macOS text field) commits through
// it, so a typed value means the same everywhere.
//
//  1. A choice or a switch that has display texts: the value of the first display text, in list
//     order, that equals the text exactly (case-sensitive); 0 when none does.
//  2. Any other parameter, a switch or choice without display texts included (its value prompt
//     is a text entry, and a match could only ever give 0): the decimal number
//     at the start of the text (ParseLeadingDecimal), negated when the parameter shows its values
//     negated.
//  3. The value is clamped to the parameter's range and normalised through its shape.
//
// [UI thread] A null text commits as an empty one.
double TextEntryCommitValue(const IFxParameter& param, const char* text);

// [any thread] The number at the start of `text` in plain decimal notation, whatever the
// process's locale: leading blanks, an optional sign, digits with an optional fraction (at least
// one digit in all) and an optional exponent; whatever follows is ignored. No number (also
// "inf", "nan" and hexadecimal forms, which are not decimal notation) gives 0; a number beyond
// the double range gives the largest double of its sign.
double ParseLeadingDecimal(const char* text);
