<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Only the sentences that count something: the source text says "tile(s)"
     once for every count, and English needs its two forms from here. -->
<TS version="2.1" language="en">
<context>
    <name>Problems</name>
    <message numerus="yes">
        <source>%n tile(s)</source>
        <translation>
            <numerusform>%n tile</numerusform>
            <numerusform>%n tiles</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 byte(s) is not a whole number of 8 KiB banks, and there is no NES header</source>
        <translation>
            <numerusform>%1 byte is not a whole number of 8 KiB banks, and there is no NES header</numerusform>
            <numerusform>%1 bytes is not a whole number of 8 KiB banks, and there is no NES header</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>There is no tile %1: the file has %n tile(s).</source>
        <translation>
            <numerusform>There is no tile %1: the file has %n tile.</numerusform>
            <numerusform>There is no tile %1: the file has %n tiles.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The %n tile(s) from tile %1 and the %n tile(s) from tile %2 overlap, so they cannot be swapped.</source>
        <translation>
            <numerusform>The %n tile from tile %1 and the %n tile from tile %2 overlap, so they cannot be swapped.</numerusform>
            <numerusform>The %n tiles from tile %1 and the %n tiles from tile %2 overlap, so they cannot be swapped.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n tile(s) from tile %1 would run past the end: the file has %2.</source>
        <translation>
            <numerusform>%n tile from tile %1 would run past the end: the file has %2.</numerusform>
            <numerusform>%n tiles from tile %1 would run past the end: the file has %2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The image holds %n tile(s), not %1.</source>
        <translation>
            <numerusform>The image holds %n tile, not %1.</numerusform>
            <numerusform>The image holds %n tiles, not %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The image holds %n tile(s), which from tile %1 would run past the end: the file has %2.</source>
        <translation>
            <numerusform>The image holds %n tile, which from tile %1 would run past the end: the file has %2.</numerusform>
            <numerusform>The image holds %n tiles, which from tile %1 would run past the end: the file has %2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The image holds %n tile(s); even without the blank ones at its end, the %1 from tile %2 would run past the end: the file has %3.</source>
        <translation>
            <numerusform>The image holds %n tile; even without the blank ones at its end, the %1 from tile %2 would run past the end: the file has %3.</numerusform>
            <numerusform>The image holds %n tiles; even without the blank ones at its end, the %1 from tile %2 would run past the end: the file has %3.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message numerus="yes">
        <source>Save also puts in the tiles the pixels painted in the %1 box(es).</source>
        <translation>
            <numerusform>Save also puts in the tiles the pixels painted in the %1 box.</numerusform>
            <numerusform>Save also puts in the tiles the pixels painted in the %1 boxes.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pixel(s) of "%1" had none of the four display colours; each took the nearest one.</source>
        <translation>
            <numerusform>%n pixel of "%1" had none of the four display colours; each took the nearest one.</numerusform>
            <numerusform>%n pixels of "%1" had none of the four display colours; each took the nearest one.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pixel(s) of "%1" had none of their cell's set's colours; each took the nearest one.</source>
        <translation>
            <numerusform>%n pixel of "%1" had none of their cell's set's colours; each took the nearest one.</numerusform>
            <numerusform>%n pixels of "%1" had none of their cell's set's colours; each took the nearest one.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pixel(s) of tiles shown in several cells differed from the tile's first cell; the first cell's were kept.</source>
        <translation>
            <numerusform>%n pixel of tiles shown in several cells differed from the tile's first cell; the first cell's were kept.</numerusform>
            <numerusform>%n pixels of tiles shown in several cells differed from the tile's first cell; the first cell's were kept.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln tile(s) hold(s) this picture.</source>
        <translation>
            <numerusform>%Ln tile holds this picture.</numerusform>
            <numerusform>%Ln tiles hold this picture.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pixel(s) of the pasted picture had none of the four display colours; each took the nearest one.</source>
        <translation>
            <numerusform>%n pixel of the pasted picture had none of the four display colours; each took the nearest one.</numerusform>
            <numerusform>%n pixels of the pasted picture had none of the four display colours; each took the nearest one.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pixel(s) (marked) show(s) another colour than drawn.</source>
        <translation>
            <numerusform>%n pixel (marked) shows another colour than drawn.</numerusform>
            <numerusform>%n pixels (marked) show another colour than drawn.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The screen has %n tile(s).</source>
        <translation>
            <numerusform>The screen has %n tile.</numerusform>
            <numerusform>The screen has %n tiles.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AppMessages</name>
    <message numerus="yes">
        <source>%n pixel(s) had none of the four colours and took the nearest one.</source>
        <translation>
            <numerusform>%n pixel had none of the four colours and took the nearest one.</numerusform>
            <numerusform>%n pixels had none of the four colours and took the nearest one.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 pixel(s) show(s) another colour than drawn: the nearest of its area's set.</source>
        <translation>
            <numerusform>%1 pixel shows another colour than drawn: the nearest of its area's set.</numerusform>
            <numerusform>%1 pixels show another colour than drawn: the nearest of its area's set.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 pixel(s) had none of its cell's set's colours and took the nearest one.</source>
        <translation>
            <numerusform>%1 pixel had none of its cell's set's colours and took the nearest one.</numerusform>
            <numerusform>%1 pixels had none of its cell's set's colours and took the nearest one.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 pixel(s) of tiles shown in several cells differed from the first cell, whose pixels were kept.</source>
        <translation>
            <numerusform>%1 pixel of tiles shown in several cells differed from the first cell, whose pixels were kept.</numerusform>
            <numerusform>%1 pixels of tiles shown in several cells differed from the first cell, whose pixels were kept.</numerusform>
        </translation>
    </message>
</context>
</TS>
