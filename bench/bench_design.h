#pragma once
// The bar design as a user waits for it: the whole `skorva-cli design` of the
// column example with ten candidates, against the plain loops' frames of the
// same ten sections. Prints medians with their spread and their ratio.
void Design_Process(int threads);
