// The picture commands of the Edit and File menus; the document does the work.
#include "document/picture_commands.h"
#include "ui/tform1.h"

void TForm1::mEcopytoClick(forms::Sender) { document::copyPictureTo(*SPDialog, *Image); }
void TForm1::mEpastefromClick(forms::Sender) { document::pastePictureFrom(*OPDialog, *Image); }
void TForm1::mFprintsetupClick(forms::Sender) { document::setUpPrinter(*PSDialog); }

// Printing is not offered: the item is there and does nothing.
void TForm1::mFprintClick(forms::Sender) {}
