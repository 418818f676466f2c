<?php
$rows = ['a' => 1, "b $x" => 2.5];
$xml = "<?xml version='1.0'?>";
?>
<ul class="rows">
<?php foreach ($rows as $k => $v): ?>
  <li title='<?= $k ?>'>it's <?= $v ?></li>
<?php endforeach; ?>
</ul>
