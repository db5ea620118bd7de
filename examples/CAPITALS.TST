VOL Capitals of Europe
001 FranceParis
002 PolandWarsaw
003 PortugalLisbon
004 NorwayOslo
005 HungaryBudapest
006 IrelandDublin
007 FinlandHelsinki
008 GreeceAthens
009 AustriaVienna
00A CzechiaPrague